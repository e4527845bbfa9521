/* The one C entry function of the application library (libapp.so, app.dll). The engine loads
 * the library from the folder "data" beside the executable, resolves TandiqAppMain and calls
 * it once from its event loop, after the native plug-ins are registered. The arguments are the
 * program's command-line arguments after the program path, as UTF-8; they stay valid for as
 * long as the engine runs. `registrar` gives the application the engine's messenger (see
 * plugin_registrar_c_api.h); its destroyed callback tells the application that the engine is
 * shutting down. The function starts the application and returns; the application then runs
 * on the engine's event loop.
 */
#ifndef TANDIQ_ENGINE_CHANNEL_APP_ENTRY_C_API_H
#define TANDIQ_ENGINE_CHANNEL_APP_ENTRY_C_API_H

#include "engine/channel/plugin_registrar_c_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TANDIQ_APP_ENTRY_NAME "TandiqAppMain"

/* The program's main window: a top-level Qt Quick window that the program creates hidden, with
 * this object name, before the entry runs. The application puts its root view into the
 * window's content item; the program shows the window once the root view is there, so the
 * first frame on screen is the application's. */
#define TANDIQ_MAIN_WINDOW_NAME "tandiqMainWindow"

typedef void (*TandiqAppMainFunction)(int argc, char** argv, TandiqPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif
