/*
 * Picks between Qt's default scene graph and its software renderer by ruling cases out one at a
 * time. applySceneGraphChoice reads the process's settings and hands the device listing and the
 * OpenGL probe over as functions, so chooseSceneGraph can return without running either. Only
 * applySceneGraphChoice changes Qt's state, and only for the software case.
 */
#include "runner/scene_graph_choice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace tandiq::runner {

SceneGraphChoice chooseSceneGraph(const SceneGraphSettings& settings,
                                  const std::function<GraphicsDevices()>& graphicsDevices,
                                  const std::function<QString()>& openGlRenderer) {
    if (!settings.quickBackend.isEmpty() || !settings.rhiBackend.isEmpty()) {
        return SceneGraphChoice::QtDefault;
    }
    // With a default such as Direct3D 11 or Vulkan, the OpenGL renderer's name says nothing about
    // how windows are drawn, so neither probe runs.
    if (settings.qtDefaultApi != QSGRendererInterface::OpenGL) {
        return SceneGraphChoice::QtDefault;
    }
    // Any other answer still needs the renderer's name, since a machine with a GPU can end up with
    // a software OpenGL.
    if (graphicsDevices() == GraphicsDevices::SoftwareOnly) {
        return SceneGraphChoice::Software;
    }
    // "llvmpipe (LLVM 15.0.7, 256 bits)" contains "llvmpipe" and gives Software; an empty name
    // matches nothing and keeps Qt's default.
    return isSoftwareOpenGlRenderer(openGlRenderer()) ? SceneGraphChoice::Software
                                                      : SceneGraphChoice::QtDefault;
}

bool isSoftwareOpenGlRenderer(QStringView renderer) {
    // Mesa's software drivers (llvmpipe, softpipe, the classic swrast that
    // names itself "Software Rasterizer"), Windows' GDI fallback and Apple's.
    // A GPU driver built on LLVM says "LLVM" but never "llvmpipe".
    static constexpr QStringView kSoftwareNames[] = {
        u"llvmpipe", u"softpipe",    u"software rasterizer",
        u"swrast",   u"gdi generic", u"apple software renderer",
    };
    for (QStringView name : kSoftwareNames) {
        if (renderer.contains(name, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

SceneGraphSettings currentSceneGraphSettings() {
    SceneGraphSettings settings;
    settings.quickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (settings.quickBackend.isEmpty()) {
        settings.quickBackend = qEnvironmentVariable("QMLSCENE_DEVICE");
    }
    settings.rhiBackend = qEnvironmentVariable("QSG_RHI_BACKEND");
    settings.qtDefaultApi = QQuickWindow::graphicsApi();
    return settings;
}

QString probeOpenGlRenderer() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) {
        return {};
    }
    // The string belongs to the driver, so it is copied while the context is still current; a null
    // pointer becomes an empty QString.
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString renderer = QString::fromLatin1(name);
    context.doneCurrent();
    return renderer;
}

SceneGraphChoice applySceneGraphChoice() {
    const SceneGraphChoice choice =
        chooseSceneGraph(currentSceneGraphSettings(), listGraphicsDevices, probeOpenGlRenderer);
    if (choice == SceneGraphChoice::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    return choice;
}

}  // namespace tandiq::runner
