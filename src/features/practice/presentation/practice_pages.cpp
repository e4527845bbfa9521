/*
 * Ties the five practice pages to their cubits and view models. Each registration gives
 * holderPerVisit a function that receives a cubit and the page match and returns the task that
 * loads or begins the cubit. Only the session and day pages read the match; the other three load
 * without input from it.
 */
#include "features/practice/presentation/practice_pages.h"

#include "core/navigation/page_match.h"
#include "core/navigation/page_registry.h"
#include "core/navigation/visit_holder.h"
#include "features/practice/presentation/qml_practice_day.h"
#include "features/practice/presentation/qml_practice_history.h"
#include "features/practice/presentation/qml_practice_home.h"
#include "features/practice/presentation/qml_practice_session.h"
#include "features/practice/presentation/qml_topics.h"

namespace tandiq {

qint64 sessionMinutes(const PageMatch& match) {
    // An absent minutes value and one that does not parse both end at 30, the length
    // PracticeHomeState also starts with: 45 gives 45, abc gives 30.
    const std::optional<QString> minutes = match.queryValue(QStringLiteral("minutes"));
    return minutes ? parseWholeNumber(*minutes).value_or(30) : 30;
}

void registerPracticePages(PageRegistry& pages, ServiceLocator& services) {
    const QString feature = QStringLiteral("Practice");
    // The lambdas here capture nothing, so they carry no state from one visit to the next.
    pages.setModulePage(feature, QStringLiteral("PracticeSessionPage"),
                        holderPerVisit<PracticeSessionCubit, qml::PracticeSessionViewModel>(
                            services, [](PracticeSessionCubit& cubit, const PageMatch& match) {
                                return cubit.begin(match.id(), sessionMinutes(match));
                            }));
    pages.setModulePage(
        feature, QStringLiteral("PracticeHomePage"),
        holderPerVisit<PracticeHomeCubit, qml::PracticeHome>(
            services, [](PracticeHomeCubit& cubit, const PageMatch&) { return cubit.load(); }));
    pages.setModulePage(
        feature, QStringLiteral("TopicsPage"),
        holderPerVisit<TopicsCubit, qml::Topics>(
            services, [](TopicsCubit& cubit, const PageMatch&) { return cubit.load(); }));
    pages.setModulePage(
        feature, QStringLiteral("PracticeHistoryPage"),
        holderPerVisit<PracticeHistoryCubit, qml::PracticeHistory>(
            services, [](PracticeHistoryCubit& cubit, const PageMatch&) { return cubit.load(); }));
    pages.setModulePage(feature, QStringLiteral("PracticeDayPage"),
                        holderPerVisit<PracticeDayCubit, qml::PracticeDay>(
                            services, [](PracticeDayCubit& cubit, const PageMatch& match) {
                                // load takes the id by value, so its coroutine does not need the
                                // match to outlive this call.
                                return cubit.load(match.id());
                            }));
}

}  // namespace tandiq
