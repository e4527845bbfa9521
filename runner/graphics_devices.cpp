#include "runner/graphics_devices.h"

#include <QLibrary>

#include <array>
#include <cstring>

#if __has_include(<EGL/egl.h>)
#define EGL_NO_X11  // the X11 headers' macros clash with Qt's names
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define TANDIQ_HAS_EGL 1
#endif

namespace tandiq::runner {

#ifdef TANDIQ_HAS_EGL

GraphicsDevices listGraphicsDevices() {
    // Resolved at run time, so the program does not link EGL and a system
    // without it answers "unknown".
    QLibrary egl(QStringLiteral("EGL"), 1);
    const auto queryString = reinterpret_cast<PFNEGLQUERYSTRINGPROC>(egl.resolve("eglQueryString"));
    const auto getProcAddress =
        reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(egl.resolve("eglGetProcAddress"));
    if (queryString == nullptr || getProcAddress == nullptr) {
        return GraphicsDevices::Unknown;
    }
    const char* clientExtensions = queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions == nullptr ||
        std::strstr(clientExtensions, "EGL_EXT_device_enumeration") == nullptr) {
        return GraphicsDevices::Unknown;
    }
    const auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(getProcAddress("eglQueryDevicesEXT"));
    const auto queryDeviceString =
        reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(getProcAddress("eglQueryDeviceStringEXT"));
    if (queryDevices == nullptr || queryDeviceString == nullptr) {
        return GraphicsDevices::Unknown;
    }
    std::array<EGLDeviceEXT, 16> devices{};
    EGLint count = 0;
    if (queryDevices(static_cast<EGLint>(devices.size()), devices.data(), &count) != EGL_TRUE ||
        count <= 0) {
        return GraphicsDevices::Unknown;
    }
    for (EGLint i = 0; i < count; ++i) {
        // Mesa marks its software rasteriser so; every other device is a GPU.
        const char* extensions = queryDeviceString(devices[i], EGL_EXTENSIONS);
        if (extensions == nullptr ||
            std::strstr(extensions, "EGL_MESA_device_software") == nullptr) {
            return GraphicsDevices::Hardware;
        }
    }
    return GraphicsDevices::SoftwareOnly;
}

#else

GraphicsDevices listGraphicsDevices() {
    return GraphicsDevices::Unknown;
}

#endif

}  // namespace tandiq::runner
