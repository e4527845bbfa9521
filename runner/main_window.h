#pragma once

#include <QQuickWindow>

namespace tandiq::runner {

// The program's one top-level window: "Tandiq AI" with the program's icon,
// its frame at (10, 10) and 1280 x 800 logical pixels, which Qt scales by the
// monitor's DPI (and rescales when the window moves to a monitor of another
// scale). It is created hidden
// and shows itself when the application's root view arrives in it, so nothing
// but the application is ever drawn in it.
class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    static constexpr QPoint kOrigin{10, 10};
    static constexpr QSize kSize{1280, 800};

    MainWindow();

private:
    void showWhenRootViewArrives();
};

}  // namespace tandiq::runner
