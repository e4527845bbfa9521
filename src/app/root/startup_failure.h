#pragma once

#include <QString>
#include <exception>

class QQmlEngine;
class QQuickWindow;

namespace tandiq {

// The text a start-up failure is shown and logged with.
QString startupFailureText(std::exception_ptr error);

// Logs a failed start-up and shows it in a window of its own with a way to
// quit; quitting asks `engine` to exit with code 1 (a QQmlApplicationEngine
// passes that on to the application). Returns the window, owned by the
// engine, or null when not even that window could be made (then the engine
// is asked to exit with code 1 at once).
QQuickWindow* showStartupFailure(QQmlEngine& engine, std::exception_ptr error);

}  // namespace tandiq
