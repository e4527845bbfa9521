#pragma once

#include <QByteArray>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <functional>
#include <memory>

class QQmlEngine;
class QQmlComponent;

namespace tandiq::testing {

// A real Qt Quick engine and window for screen tests, with the visual kit and
// the English message table installed (headless: the test environment sets
// QT_QPA_PLATFORM=offscreen and QT_QUICK_BACKEND=software).
class QuickHarness {
public:
    QuickHarness();
    ~QuickHarness();

    QQmlEngine& engine();

    // Creates `qml` (a component whose root is an Item, or a Window) and
    // shows it in a window of the given size; returns the root item, or null
    // with the errors in lastErrors().
    QQuickItem* load(const QByteArray& qml, QSize size = {1280, 800});
    QQuickItem* loadUrl(const QUrl& url, QSize size = {1280, 800},
                        const QVariantMap& initialProperties = {});
    QString lastErrors() const { return errors_; }

    QQuickWindow* window() const { return window_; }
    QQuickItem* root() const { return root_; }
    void resize(QSize size);

    // The first item below the root (visual children included) whose
    // objectName is `name`, or null.
    QQuickItem* find(const QString& name) const;
    QList<QQuickItem*> findAll(const QString& name) const;
    // Whether the item and all its ancestors are visible.
    static bool isShown(const QQuickItem* item);
    // The item's rectangle in window coordinates.
    static QRectF sceneRect(const QQuickItem* item);
    // The box of the pop-up (a dialog, a menu) the item lies in, or null.
    static QQuickItem* popupOf(QQuickItem* item);
    // Whether all of `target` can be seen: shown, inside the window and every
    // clipping view it is in, and clear of the bottom navigation bar unless it
    // is part of it or of a pop-up (which lies over the bar).
    bool inSight(const QQuickItem* target) const;
    // Whether the window has placed `item` where it now belongs. Layouts and
    // positioners place their items only when the next frame is prepared;
    // until then a position read from the item, or a click aimed by it, can
    // be a stale one.
    static bool isLaidOut(const QQuickItem* item);
    // The first item named `name` that is shown and laid out, once there is
    // one; null when none is by the time-out.
    QQuickItem* waitForShown(const QString& name, int timeoutMs = 5000) const;
    // The controls the keyboard reaches (by object name, else type) that
    // can be seen, whole or in part, where `cover` lies, other than its own.
    QStringList controlsUnder(const QQuickItem* cover) const;

    // Clicks the middle of `item` once it is shown and laid out; false,
    // without clicking, when it is null or is not by the time-out.
    [[nodiscard]] bool click(QQuickItem* item);
    // Clicks the first item named `name` that shows (see waitForShown).
    [[nodiscard]] bool click(const QString& name);
    void typeText(const QString& text);
    void pressKey(Qt::Key key);
    // Turns the mouse wheel over the item's centre by `notches` (positive
    // is away from the user, which scrolls up), one event per notch, as a
    // wheel with steps does, once it is shown and laid out; false, without
    // turning, as for click.
    [[nodiscard]] bool wheel(QQuickItem* item, int notches);
    // Drags with the left button from the item's centre by dx, in steps, once
    // it is shown and laid out; false, without dragging, as for click.
    [[nodiscard]] bool drag(QQuickItem* item, double dx, int steps = 3);

    // Waits until `condition` holds or the time-out passes.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

    // Renders the window and saves it as <build>/screenshots/<name>.png.
    QString saveScreenshot(const QString& name);
    // The same for a window the harness did not make.
    static QString saveScreenshotOf(QQuickWindow& window, const QString& name);

private:
    void show(QSize size);
    // Waits until `item` is shown and laid out, ready for the mouse.
    static bool waitUntilReady(const QQuickItem* item);

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQmlComponent> component_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<QQuickWindow> ownedWindow_;
    std::unique_ptr<QObject> created_;
    QQuickItem* root_ = nullptr;
    QString errors_;
    // The time of the last wheel turn, in milliseconds.
    ulong wheelTime_ = 0;
};

}  // namespace tandiq::testing
