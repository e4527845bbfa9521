#pragma once

class QQmlEngine;

namespace tandiq {

// Prepares the process and an engine for the screens: registers the
// application's typeface and makes it the default font, selects our Controls
// style (before any QML imports QtQuick.Controls), lets Return and Enter
// activate focused buttons, and adds the import path of our QML modules.
// Call once per engine, before loading QML.
void installVisualKit(QQmlEngine& engine);

// The import path under which our QML modules live in the resources.
inline constexpr const char* kQmlImportPath = "qrc:/tandiq";

}  // namespace tandiq
