#pragma once

namespace tandiq::runner {

// What kinds of graphics device the system's EGL lists.
enum class GraphicsDevices {
    Unknown,       // no EGL, or it cannot list its devices
    SoftwareOnly,  // only a software rasteriser: there is no GPU to draw with
    Hardware,      // at least one GPU
};

// Lists the devices through EGL's device enumeration, which reads the kernel's
// device list without loading a driver: tens of milliseconds where making an
// OpenGL context loads the whole driver (LLVM, for the software one).
GraphicsDevices listGraphicsDevices();

}  // namespace tandiq::runner
