#pragma once

#include <QSGRendererInterface>
#include <QString>
#include <QStringView>

#include <functional>

#include "runner/graphics_devices.h"

namespace tandiq::runner {

// Which scene graph the program's windows draw with. Qt Quick's OpenGL
// scene graph redraws the whole window for every animation frame; on a
// software OpenGL (Mesa's llvmpipe, on machines without a GPU or under a
// virtual X server) that costs half a core for a pulsing light, while
// Qt Quick's own software renderer redraws only what changed. Every screen
// draws the same in both (the screen tests render in software).
enum class SceneGraphChoice {
    QtDefault,  // leave it to Qt and to the user's own settings
    Software,   // Qt Quick's software renderer
};

// What the choice depends on, apart from the OpenGL renderer.
struct SceneGraphSettings {
    QString quickBackend;  // QT_QUICK_BACKEND (or its older name QMLSCENE_DEVICE)
    QString rhiBackend;    // QSG_RHI_BACKEND
    // The graphics interface Qt Quick would use without the program's choice.
    QSGRendererInterface::GraphicsApi qtDefaultApi = QSGRendererInterface::Unknown;
};

// The software renderer when Qt Quick would draw through OpenGL and that
// OpenGL is itself a software rasteriser; Qt's default otherwise. A user's
// own scene graph or graphics interface setting always stands. The two
// questions are asked only when the choice depends on them, the cheap one
// first: `graphicsDevices` lists the system's devices (without a GPU, OpenGL
// can only be a software one); `openGlRenderer` gives the name of the
// renderer an OpenGL context gets (empty when unknown), which costs loading
// the driver.
SceneGraphChoice chooseSceneGraph(const SceneGraphSettings& settings,
                                  const std::function<GraphicsDevices()>& graphicsDevices,
                                  const std::function<QString()>& openGlRenderer);

// Whether an OpenGL renderer name is one of the software rasterisers.
bool isSoftwareOpenGlRenderer(QStringView renderer);

// The settings of this process.
SceneGraphSettings currentSceneGraphSettings();

// The name of the OpenGL renderer a window of this process would get (the
// GL_RENDERER string), from a context on an offscreen surface; empty when no
// context can be made.
QString probeOpenGlRenderer();

// Makes the choice for this process and applies it. Call it after the
// application object is made and before the first Qt Quick window.
SceneGraphChoice applySceneGraphChoice();

}  // namespace tandiq::runner
