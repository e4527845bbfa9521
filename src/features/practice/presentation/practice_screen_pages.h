#pragma once

#include <functional>
#include <memory>

namespace tandiq {

class PageRegistry;
class PracticeDayCubit;
class PracticeHistoryCubit;
class PracticeHomeCubit;
class PracticeSessionCubit;
class TopicsCubit;

// Where each visit of a practice page gets its fresh holder.
struct PracticeScreenHolders {
    std::function<std::shared_ptr<PracticeHomeCubit>()> home;
    std::function<std::shared_ptr<TopicsCubit>()> topics;
    std::function<std::shared_ptr<PracticeHistoryCubit>()> history;
    std::function<std::shared_ptr<PracticeDayCubit>()> day;
    std::function<std::shared_ptr<PracticeSessionCubit>()> session;
};

// Registers the practice home, topics, history and day screens: each visit
// makes its holder as the page is shown, starts its loading (the day with
// the route's id) and closes it when the page is left.
void registerPracticeScreenPages(PageRegistry& pages, PracticeScreenHolders holders);

}  // namespace tandiq
