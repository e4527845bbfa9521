#pragma once

#include <QMargins>
#include <QQuickWindow>
#include <QRect>

namespace tandiq::runner {

// The program's one top-level window: "Tandiq AI" with the program's icon,
// its frame at (10, 10) and 1280 x 800 logical pixels, which Qt scales by the
// monitor's DPI (and rescales when the window moves to a monitor of another
// scale). On a screen whose free area (without panels and task bars) is too
// small for that, the window is moved towards the area's corner and then
// made smaller, so all of it can be seen. It is created hidden and shows
// itself when the application's root view arrives in it, so nothing but the
// application is ever drawn in it.
class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    static constexpr QPoint kOrigin{10, 10};
    static constexpr QSize kSize{1280, 800};

    MainWindow();

    // Where the window's content goes, as large as kSize at most, so that
    // with `frame` around it the whole window lies inside `available`: the
    // frame's corner at kOrigin, moved back only as far as the window needs
    // to fit, never past the area's start.
    static QRect contentWithin(const QRect& available, const QMargins& frame);

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    void showWhenRootViewArrives();
    void fitIntoScreen();

    // Whether the window has been fitted with the frame the window manager
    // gave it (unknown on some systems until the window is first on screen).
    bool fittedWithFrame_ = false;
};

}  // namespace tandiq::runner
