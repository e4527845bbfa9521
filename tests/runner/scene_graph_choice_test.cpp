#include <gtest/gtest.h>

#include <QString>

#include "runner/scene_graph_choice.h"

namespace tandiq::runner {
namespace {

using Api = QSGRendererInterface::GraphicsApi;

struct Case {
    const char* what;
    SceneGraphSettings settings;
    const char* renderer;  // nullptr: the choice must not need it
    SceneGraphChoice expected;
};

constexpr const char* kLlvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";

TEST(SceneGraphChoice, SoftwareOnlyOverASoftwareOpenGlAndNeverAgainstTheUser) {
    const Case cases[] = {
        {"llvmpipe", {{}, {}, Api::OpenGL}, kLlvmpipe, SceneGraphChoice::Software},
        {"softpipe", {{}, {}, Api::OpenGL}, "softpipe", SceneGraphChoice::Software},
        {"classic swrast",
         {{}, {}, Api::OpenGL},
         "Software Rasterizer",
         SceneGraphChoice::Software},
        {"Windows' fallback", {{}, {}, Api::OpenGL}, "GDI Generic", SceneGraphChoice::Software},
        {"Intel GPU",
         {{}, {}, Api::OpenGL},
         "Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
         SceneGraphChoice::QtDefault},
        {"AMD GPU on LLVM",
         {{}, {}, Api::OpenGL},
         "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
         SceneGraphChoice::QtDefault},
        {"NVIDIA GPU",
         {{}, {}, Api::OpenGL},
         "NVIDIA GeForce GTX 1650/PCIe/SSE2",
         SceneGraphChoice::QtDefault},
        {"no OpenGL context", {{}, {}, Api::OpenGL}, "", SceneGraphChoice::QtDefault},
        {"user's scene graph",
         {QStringLiteral("software"), {}, Api::Software},
         nullptr,
         SceneGraphChoice::QtDefault},
        {"user asks for Qt's own",
         {QStringLiteral("rhi"), {}, Api::OpenGL},
         nullptr,
         SceneGraphChoice::QtDefault},
        {"user's graphics interface",
         {{}, QStringLiteral("opengl"), Api::OpenGL},
         nullptr,
         SceneGraphChoice::QtDefault},
        {"Direct3D by default", {{}, {}, Api::Direct3D11}, nullptr, SceneGraphChoice::QtDefault},
        {"Metal by default", {{}, {}, Api::Metal}, nullptr, SceneGraphChoice::QtDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int probes = 0;
        const SceneGraphChoice choice = chooseSceneGraph(c.settings, [&] {
            ++probes;
            return QString::fromUtf8(c.renderer ? c.renderer : "");
        });
        EXPECT_EQ(choice, c.expected);
        EXPECT_EQ(probes, c.renderer ? 1 : 0);
    }
}

TEST(SceneGraphChoice, ReadsTheUsersSettingsFromTheEnvironment) {
    // The tests run with QT_QUICK_BACKEND=software: the choice stays the user's.
    ASSERT_EQ(qEnvironmentVariable("QT_QUICK_BACKEND"), QStringLiteral("software"));
    EXPECT_EQ(currentSceneGraphSettings().quickBackend, QStringLiteral("software"));
    EXPECT_EQ(applySceneGraphChoice(), SceneGraphChoice::QtDefault);
}

}  // namespace
}  // namespace tandiq::runner
