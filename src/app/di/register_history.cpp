/*
 * Wires the interview history from storage up to its screens: one shared repository over
 * AppDatabase and LlmService, the use cases over that repository, and the two cubits over the use
 * cases. Each builder resolves its dependencies only when it runs, so the database and the AI
 * client may be registered after this call, as long as they are there before the first history
 * object is requested.
 */
#include "app/di/register_history.h"

#include "app/di/register_use_case.h"
#include "core/database/app_database.h"
#include "features/history/data/session_history_repository_impl.h"
#include "features/history/domain/usecases/delete_session.h"
#include "features/history/domain/usecases/get_session_detail.h"
#include "features/history/domain/usecases/get_sessions.h"
#include "features/history/domain/usecases/summarize_session.h"
#include "features/history/presentation/history_cubit.h"
#include "features/history/presentation/session_detail_cubit.h"

namespace tandiq {

void registerHistory(ServiceLocator& locator) {
    locator.registerLazySingleton<SessionHistoryRepository>([](ServiceLocator& services) {
        return std::make_shared<SessionHistoryRepositoryImpl>(services.get<AppDatabase>(),
                                                              services.get<LlmService>());
    });
    registerUseCase<GetSessions, SessionHistoryRepository>(locator);
    registerUseCase<GetSessionDetail, SessionHistoryRepository>(locator);
    registerUseCase<SummarizeSession, SessionHistoryRepository>(locator);
    registerUseCase<DeleteSession, SessionHistoryRepository>(locator);
    // The list holder gets reading and deleting, while summarizing goes to the detail holder
    // alone. Both are built anew on each get.
    locator.registerFactory<HistoryCubit>([](ServiceLocator& services) {
        return HistoryCubit::create(services.get<GetSessions>(), services.get<DeleteSession>());
    });
    locator.registerFactory<SessionDetailCubit>([](ServiceLocator& services) {
        return SessionDetailCubit::create(services.get<GetSessionDetail>(),
                                          services.get<SummarizeSession>());
    });
}

}  // namespace tandiq
