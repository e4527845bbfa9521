#include "app/di/register_pages.h"

#include "app/di/register_practice_screens.h"
#include "core/di/service_locator.h"
#include "core/l10n/app_localizations_delegate.h"
#include "features/auth/presentation/auth_pages.h"
#include "features/history/presentation/history_cubit.h"
#include "features/history/presentation/history_pages.h"
#include "features/history/presentation/session_detail_cubit.h"
#include "features/history/presentation/session_report.h"
#include "features/live_assist/presentation/live_pages.h"
#include "features/practice/presentation/practice_pages.h"
#include "features/profile/presentation/profile_pages.h"

namespace tandiq {

void registerFeaturePages(PageRegistry& pages, ServiceLocator& services) {
    registerAuthPages(pages);
    registerLiveAssistPages(pages);
    registerPracticePages(pages, practiceScreenHolders(services));
    registerProfilePages(pages, services);
    // The locator outlives the registry, one of its singletons. The cards'
    // texts come from the table the screens' localisation scope loads too.
    registerHistoryPages(
        pages, HistoryPageServices{
                   .historyHolder = [&services] { return services.get<HistoryCubit>(); },
                   .detailHolder = [&services] { return services.get<SessionDetailCubit>(); },
                   .texts = AppLocalizationsDelegate::load(QStringLiteral("en")),
                   .coaching = [&services] { return services.get<SessionCoachingSources>(); },
               });
}

}  // namespace tandiq
