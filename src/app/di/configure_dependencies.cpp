/*
 * Fills the service locator feature by feature from one AppModules value. The shell, local store,
 * sign-in and platform steps take their inputs from that value, while most later steps take the
 * locator alone and find what they need there. The registrations share one locator, so they must
 * all go to the same object.
 */
#include "app/di/configure_dependencies.h"

#include "app/di/register_ai.h"
#include "app/di/register_app_shell.h"
#include "app/di/register_auth.h"
#include "app/di/register_coaching.h"
#include "app/di/register_history.h"
#include "app/di/register_listening_services.h"
#include "app/di/register_live_assist.h"
#include "app/di/register_local_store.h"
#include "app/di/register_pages.h"
#include "app/di/register_platform_services.h"
#include "app/di/register_practice.h"
#include "app/di/register_profile.h"
#include "app/di/register_speech.h"
#include "app/di/register_sync.h"
#include "app/di/register_voice_profile.h"
#include "app/root/screens.h"

namespace tandiq {

void configureDependencies(ServiceLocator& locator, AppModules modules) {
    // The argument of value_or is evaluated even when a configuration was given, so
    // fromEnvironment runs on each call.
    registerAppShell(locator, modules.configuration.value_or(AppConfig::fromEnvironment()),
                     std::move(modules.time));
    // The folder function is copied here and into the two later steps that use it, so it must not
    // be moved out of modules before the last of them.
    registerLocalStore(locator, LocalStoreModule{
                                    .applicationSupportFolder = modules.applicationSupportFolder,
                                    .installSync = syncBookkeepingInstaller(),
                                    .sharedDataOwner = QString(),
                                });
    // The builder holds the client start-up made and returns that same object. httpClient is not
    // named, so AuthModule's own default applies. A missing cipher builder or folder function
    // makes registerAuth throw, with the shell and local store already registered.
    registerAuth(locator,
                 AuthModule{
                     .supabase = [client = modules.supabase](ServiceLocator&) { return client; },
                     .secretCipher = modules.platform.secretCipher,
                     .applicationSupportFolder = modules.applicationSupportFolder,
                 });
    registerPlatformServices(locator, modules.platform, modules.applicationSupportFolder);
    registerSpeech(locator);
    registerSync(locator);
    registerAi(locator);
    registerListeningServices(locator);
    registerProfile(locator);
    registerVoiceProfile(locator);
    registerPractice(locator);
    registerPracticeScreenHolders(locator);
    registerLiveAssist(locator);
    registerCoaching(locator);
    registerHistory(locator);
    registerScreens(locator, ScreensModule{.readResumeName = resumeNameReader(locator),
                                           .registerPages = registerFeaturePages});
    registerScreenStartupControls(locator);
}

}  // namespace tandiq
