/*
 * Checks the choice between Qt's default scene graph and the software one. A table feeds
 * chooseSceneGraph the user's settings and two callbacks, one for the kind of graphics devices and
 * one for the OpenGL renderer's name, and counts the calls, so a needless question fails a row
 * just as a wrong answer does. The last two tests ask the real environment instead: one needs
 * QT_QUICK_BACKEND=software, the other compares with the render nodes under /dev/dri.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <optional>

#include "runner/scene_graph_choice.h"

namespace tandiq::runner {
namespace {

using Api = QSGRendererInterface::GraphicsApi;

struct Case {
    const char* what;
    SceneGraphSettings settings;
    // What the questions answer; none: the choice must not ask.
    std::optional<GraphicsDevices> devices;
    // Null means the renderer must not be asked for; an empty string means it is asked for and no
    // name comes back.
    const char* renderer;
    SceneGraphChoice expected;
};

constexpr auto kGpu = GraphicsDevices::Hardware;
constexpr auto kNoGpu = GraphicsDevices::SoftwareOnly;
constexpr auto kUnknown = GraphicsDevices::Unknown;
constexpr auto kSoftware = SceneGraphChoice::Software;
constexpr auto kQt = SceneGraphChoice::QtDefault;
// Nothing set by the user, and OpenGL as the interface. Only the rows that start from this one
// expect any question.
const SceneGraphSettings kOpenGl{{}, {}, Api::OpenGL};

TEST(SceneGraphChoice, SoftwareOnlyOverASoftwareOpenGlAndNeverAgainstTheUser) {
    // The AMD row guards against matching too loosely: its name contains "LLVM" as llvmpipe's
    // does, yet it is real hardware. In the first row the device list settles the matter, so no
    // renderer is asked for.
    const Case cases[] = {
        {"no GPU", kOpenGl, kNoGpu, nullptr, kSoftware},
        {"GPU, llvmpipe", kOpenGl, kGpu, "llvmpipe (LLVM 15.0.6, 256 bits)", kSoftware},
        {"devices unknown, llvmpipe", kOpenGl, kUnknown, "llvmpipe (LLVM 15.0.6, 256 bits)",
         kSoftware},
        {"softpipe", kOpenGl, kGpu, "softpipe", kSoftware},
        {"classic swrast", kOpenGl, kGpu, "Software Rasterizer", kSoftware},
        {"Windows' fallback", kOpenGl, kUnknown, "GDI Generic", kSoftware},
        {"Intel GPU", kOpenGl, kGpu, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", kQt},
        {"AMD GPU, built on LLVM", kOpenGl, kGpu,
         "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", kQt},
        {"NVIDIA GPU", kOpenGl, kUnknown, "NVIDIA GeForce GTX 1650/PCIe/SSE2", kQt},
        {"no OpenGL context", kOpenGl, kGpu, "", kQt},
        {"user's scene graph", {QStringLiteral("software"), {}, Api::Software}, {}, nullptr, kQt},
        {"user asks for Qt's own", {QStringLiteral("rhi"), {}, Api::OpenGL}, {}, nullptr, kQt},
        {"user's graphics interface",
         {{}, QStringLiteral("opengl"), Api::OpenGL},
         {},
         nullptr,
         kQt},
        {"Direct3D by default", {{}, {}, Api::Direct3D11}, {}, nullptr, kQt},
        {"Metal by default", {{}, {}, Api::Metal}, {}, nullptr, kQt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int deviceLists = 0;
        int probes = 0;
        const SceneGraphChoice choice = chooseSceneGraph(
            c.settings,
            [&] {
                ++deviceLists;
                // The fallback only gives the callback something to return; a call in a row
                // without devices is caught by the count below.
                return c.devices.value_or(kUnknown);
            },
            [&] {
                ++probes;
                return QString::fromUtf8(c.renderer ? c.renderer : "");
            });
        EXPECT_EQ(choice, c.expected);
        EXPECT_EQ(deviceLists, c.devices ? 1 : 0);
        EXPECT_EQ(probes, c.renderer ? 1 : 0);
    }
}

TEST(SceneGraphChoice, ReadsTheUsersSettingsFromTheEnvironment) {
    // The tests run with QT_QUICK_BACKEND=software: the choice stays the user's.
    ASSERT_EQ(qEnvironmentVariable("QT_QUICK_BACKEND"), QStringLiteral("software"));
    EXPECT_EQ(currentSceneGraphSettings().quickBackend, QStringLiteral("software"));
    EXPECT_EQ(applySceneGraphChoice(), SceneGraphChoice::QtDefault);
}

TEST(GraphicsDevices, ListsAGpuExactlyWhenTheKernelHasARenderNodeForOne) {
    // Render nodes are device files, which QDir lists only with the System filter. The expected
    // value is taken from the machine, so the test holds with or without a GPU.
    const QStringList renderNodes =
        QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    EXPECT_EQ(listGraphicsDevices(),
              renderNodes.isEmpty() ? GraphicsDevices::SoftwareOnly : GraphicsDevices::Hardware);
}

}  // namespace
}  // namespace tandiq::runner
