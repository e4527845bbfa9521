#pragma once

#include <functional>
#include <memory>

#include "core/l10n/app_localizations.h"

namespace tandiq {

class PageRegistry;
class HistoryCubit;
class SessionDetailCubit;
class SessionCoachingSources;

// What the history pages make for each visit.
struct HistoryPageServices {
    std::function<std::shared_ptr<HistoryCubit>()> historyHolder;
    std::function<std::shared_ptr<SessionDetailCubit>()> detailHolder;
    // The message table the cards' texts come from.
    std::shared_ptr<const AppLocalizations> texts;
    // The coaching each detail page follows; without it no page shows a report.
    std::function<std::shared_ptr<SessionCoachingSources>()> coaching;
};

// Registers HistoryPage and SessionDetailPage, each with a holder per visit
// that starts loading as soon as it is made.
void registerHistoryPages(PageRegistry& pages, HistoryPageServices services);

}  // namespace tandiq
