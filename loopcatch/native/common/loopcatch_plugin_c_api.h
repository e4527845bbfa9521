/* The one export of the loopcatch_plugin library. The runner calls it once, on
 * the platform thread, with the registrar it obtained from the engine under the
 * name "LoopcatchPluginCApi". Programs that load the library at run time use
 * LOOPCATCH_PLUGIN_REGISTER_NAME and LoopcatchPluginRegisterFunction. */
#ifndef LOOPCATCH_NATIVE_COMMON_LOOPCATCH_PLUGIN_C_API_H
#define LOOPCATCH_NATIVE_COMMON_LOOPCATCH_PLUGIN_C_API_H

#include "engine/channel/plugin_registrar_c_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#if defined(LOOPCATCH_PLUGIN_IMPLEMENTATION)
#define LOOPCATCH_PLUGIN_API __declspec(dllexport)
#else
#define LOOPCATCH_PLUGIN_API __declspec(dllimport)
#endif
#else
#define LOOPCATCH_PLUGIN_API __attribute__((visibility("default")))
#endif

#define LOOPCATCH_PLUGIN_REGISTER_NAME "LoopcatchPluginCApiRegisterWithRegistrar"

typedef void (*LoopcatchPluginRegisterFunction)(TandiqPluginRegistrarRef registrar);

LOOPCATCH_PLUGIN_API void LoopcatchPluginCApiRegisterWithRegistrar(
    TandiqPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif
