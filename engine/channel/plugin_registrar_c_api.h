/* The C boundary between the engine (the host program) and the libraries it loads: the native
 * plug-ins and the application library. A library receives a registrar handle, a table of C
 * functions over the engine's messenger, so it needs no link-time import from the host and
 * no C++ object crosses the boundary. engine/channel/plugin_registrar_manager.h turns a handle
 * into a tandiq::channel::PluginRegistrar; engine/channel/plugin_registrar_handle.h makes a
 * handle from a BinaryMessenger on the host side.
 *
 * Rules of the boundary:
 * - Every function of the table is called on the engine's platform thread, except `send` and
 *   `sendResponse`, which may be called from any thread while the registrar lives.
 * - Channel names are NUL-terminated UTF-8. Byte pointers are valid only during the call that
 *   passes them; the receiver copies what it keeps. A size of 0 may come with a NULL pointer.
 * - `send`: the reply callback (optional) is called exactly once, on the platform thread,
 *   with the reply bytes; an empty reply means nobody handles the channel or not implemented.
 * - `setMessageCallback`: installs the callback of a channel, replacing any earlier one; a NULL
 *   callback removes it. Each message must be answered exactly once through `sendResponse`
 *   (size 0: not implemented), which also frees the response handle.
 * - `setDestroyedCallback`: the callback runs once when the engine destroys the registrar,
 *   while the table is still usable; the library releases everything it made for the
 *   registrar. Message callbacks set through the registrar are removed right after.
 */
#ifndef TANDIQ_ENGINE_CHANNEL_PLUGIN_REGISTRAR_C_API_H
#define TANDIQ_ENGINE_CHANNEL_PLUGIN_REGISTRAR_C_API_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define TANDIQ_EXPORT __declspec(dllexport)
#else
#define TANDIQ_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define TANDIQ_REGISTRAR_ABI_VERSION 1u

typedef struct TandiqResponseHandle TandiqResponseHandle;
typedef struct TandiqPluginRegistrar TandiqPluginRegistrar;
typedef TandiqPluginRegistrar* TandiqPluginRegistrarRef;

typedef void (*TandiqReplyCallback)(const uint8_t* reply, size_t replySize, void* userData);
typedef void (*TandiqMessageCallback)(const uint8_t* message, size_t messageSize,
                                      TandiqResponseHandle* response, void* userData);
typedef void (*TandiqRegistrarDestroyedCallback)(TandiqPluginRegistrarRef registrar);

struct TandiqPluginRegistrar {
    /* TANDIQ_REGISTRAR_ABI_VERSION of the engine that made the registrar. */
    uint32_t abiVersion;
    /* The engine's own context, passed back to every function of the table. */
    void* host;
    void (*send)(void* host, const char* channel, const uint8_t* message, size_t messageSize,
                 TandiqReplyCallback reply, void* replyUserData);
    void (*setMessageCallback)(void* host, const char* channel, TandiqMessageCallback callback,
                               void* userData);
    void (*sendResponse)(TandiqResponseHandle* response, const uint8_t* reply, size_t replySize);
    void (*setDestroyedCallback)(void* host, TandiqRegistrarDestroyedCallback callback);
};

#ifdef __cplusplus
}
#endif

#endif
