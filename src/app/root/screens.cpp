/*
 * Binds the application's screens to the service locator and prepares a QML engine to show them.
 * The registrations are lazy factories, so registering builds nothing; each object is made when it
 * is first asked for. Building the router pulls in the sign-in, mode and profile-setup holders and
 * the page registry, so AuthCubit must be registered elsewhere by then. The start-up controls ask
 * for the same mode and profile-setup singletons as the router, so both sides work on one
 * instance.
 */
#include "app/root/screens.h"

#include <QQmlEngine>

#include "app/mode/app_mode_cubit.h"
#include "app/mode/profile_resume_cubit.h"
#include "app/mode/startup_controls.h"
#include "app/router/app_router.h"
#include "app/router/holder_router_sources.h"
#include "core/di/service_scope.h"
#include "core/l10n/localization_scope.h"
#include "core/navigation/page_registry.h"
#include "core/ui/visual_kit.h"
#include "features/auth/presentation/auth_cubit.h"

namespace tandiq {
namespace {

// The pages of the shell module: the root pages the router shows on their
// own (the mode picker, the home shell, the router's error page).
const char* const kShellPages[] = {"ModePickerPage", "HomeShell", "RouteErrorPage"};

// The shell's pages go in first, then the callback adds the features' pages to the same registry,
// which the router afterwards holds as const.
std::shared_ptr<PageRegistry> allPages(
    const std::function<void(PageRegistry&, ServiceLocator&)>& registerPages,
    ServiceLocator& services) {
    auto pages = std::make_shared<PageRegistry>();
    for (const char* page : kShellPages) {
        pages->setModulePage(QStringLiteral("Shell"), QString::fromLatin1(page));
    }
    // Calling an empty std::function throws, so a module without registerPages gets a registry
    // with the shell pages alone.
    if (registerPages) {
        registerPages(*pages, services);
    }
    return pages;
}

// The default reader. It answers a failure and not an empty optional, which would say that the
// profile was read and has no résumé.
QCoro::Task<Result<std::optional<QString>>> profileNotReadable() {
    co_return UnknownFailure(QStringLiteral("The profile cannot be read yet."));
}

}  // namespace

void registerScreens(ServiceLocator& locator, ScreensModule module) {
    locator.registerLazySingleton<AppModeCubit>(
        [](ServiceLocator&) { return AppModeCubit::create(); });
    // Chosen once and copied into both factories below, because `module` is gone by the time a
    // lazy factory runs.
    ProfileSetupCubit::ReadResumeName read =
        module.readResumeName ? module.readResumeName
                              : ProfileSetupCubit::ReadResumeName(profileNotReadable);
    locator.registerLazySingleton<ProfileSetupCubit>(
        [read](ServiceLocator&) { return ProfileSetupCubit::create(read); });
    locator.registerLazySingleton<ProfileResumeCubit>(
        [read](ServiceLocator&) { return ProfileResumeCubit::create(read); });
    locator.registerLazySingleton<PageRegistry>(
        [registerPages = module.registerPages](ServiceLocator& services) {
            return allPages(registerPages, services);
        });
    // The dependencies are resolved inside the factory, so the order of the registrations does not
    // matter as long as all of them are in place before the first get<AppRouter>().
    locator.registerLazySingleton<AppRouter>([](ServiceLocator& services) {
        auto sources = std::make_shared<HolderRouterSources>(services.get<AuthCubit>(),
                                                             services.get<AppModeCubit>(),
                                                             services.get<ProfileSetupCubit>());
        return std::make_shared<AppRouter>(std::move(sources), services.get<PageRegistry>());
    });
}

void registerScreenStartupControls(ServiceLocator& locator) {
    locator.registerLazySingleton<ModeControl>([](ServiceLocator& services) {
        return std::make_shared<AppModeControl>(services.get<AppModeCubit>());
    });
    locator.registerLazySingleton<ProfileSetupControl>([](ServiceLocator& services) {
        return std::make_shared<ProfileSetupLoadControl>(services.get<ProfileSetupCubit>());
    });
}

void installScreens(QQmlEngine& engine, ServiceLocator& locator) {
    // The root view's first frame shows the backdrop alone: the root registers
    // the typeface when it makes its first page, after that frame.
    installVisualKit(engine, TypefaceTiming::byCaller);
    LocalizationScope::install(engine);
    ServiceScope::install(engine, locator);
}

}  // namespace tandiq
