#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWindow>

namespace tandiq::runner {

// Keeps the main window's title bar in the user's light or dark theme (Windows
// only): set once the native window exists, and again whenever the system
// reports a changed colour or setting while the program runs.
class ThemeFollower : public QAbstractNativeEventFilter {
public:
    explicit ThemeFollower(QWindow& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void apply();

    QPointer<QWindow> window_;
};

}  // namespace tandiq::runner
