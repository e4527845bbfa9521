/*
 * Wires the history's two pages into the registry. Each page gets a factory that receives the
 * visit's cubit, makes its view model and then starts the first load. The texts are loaded once,
 * at registration, and both factories share them through their captures.
 */
#include "features/history/presentation/history_pages.h"

#include "core/async/detach.h"
#include "core/di/service_locator.h"
#include "core/l10n/app_localizations_delegate.h"
#include "core/navigation/page_registry.h"
#include "core/navigation/visit_holder.h"
#include "features/history/presentation/history_cubit.h"
#include "features/history/presentation/qml_history.h"
#include "features/history/presentation/qml_session_detail.h"
#include "features/history/presentation/report_card.h"
#include "features/history/presentation/session_detail_cubit.h"

namespace tandiq {

void registerHistoryPages(PageRegistry& pages, ServiceLocator& services) {
    // The cards' texts come from the table the screens' localisation scope
    // loads too.
    const std::shared_ptr<const AppLocalizations> texts =
        AppLocalizationsDelegate::load(QStringLiteral("en"));
    const QString feature = QStringLiteral("History");

    pages.setModulePage(
        feature, QStringLiteral("HistoryPage"),
        holderPerVisit<HistoryCubit>(services,
                                     [texts](const std::shared_ptr<HistoryCubit>& cubit,
                                             const PageMatch&) -> qml::VisitViewModel* {
                                         auto* view = new qml::History(cubit, texts);
                                         // The view exists before the load starts, so its binding
                                         // is in place for the state the load emits. The factory
                                         // is no coroutine and cannot await the task, hence
                                         // detach.
                                         detach(cubit->load());
                                         return view;
                                     }));

    // The locator outlives the registry, one of its singletons.
    pages.setModulePage(feature, QStringLiteral("SessionDetailPage"),
                        holderPerVisit<SessionDetailCubit>(
                            services,
                            [&services, texts](const std::shared_ptr<SessionDetailCubit>& cubit,
                                               const PageMatch& match) -> qml::VisitViewModel* {
                                // Looked up when a visit opens, not at registration. The source
                                // belongs to this one visit: its ownership moves into the view,
                                // which closes it in closeVisit().
                                std::unique_ptr<SessionCoachingSource> coaching =
                                    services.get<SessionCoachingSources>()->open(match.id());
                                auto* view =
                                    new qml::SessionDetail(cubit, texts, std::move(coaching));
                                // Takes the same id as the coaching, so the report and the stored
                                // session belong together.
                                detach(cubit->load(match.id()));
                                return view;
                            }));
}

}  // namespace tandiq
