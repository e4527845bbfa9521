#pragma once

class QQmlEngine;

namespace tandiq {

// When the application's typeface is registered.
enum class TypefaceTiming {
    now,
    // By the view, before it first lays out text (Typeface.ensureRegistered()
    // in QML): for a view whose first frame shows no text, so that frame does
    // not wait for the fonts.
    byCaller,
};

// Prepares the process and an engine for the screens: registers the
// application's typeface and makes it the default font (unless the caller
// does it later), selects our Controls style (before any QML imports
// QtQuick.Controls), lets Return and Enter activate focused buttons and the
// wheel go on past a scroll view that has nothing more to scroll that way,
// and adds the import path of our QML modules. Call once per engine, before
// loading QML.
void installVisualKit(QQmlEngine& engine, TypefaceTiming typeface = TypefaceTiming::now);

// Registers the application's typeface and makes it the default font, and
// names the faces that stand in for the monospaced family of code; the first
// call does it, later ones do nothing.
void registerTypeface();

// The import path under which our QML modules live in the resources.
inline constexpr const char* kQmlImportPath = "qrc:/tandiq";

}  // namespace tandiq
