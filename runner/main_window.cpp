#include "runner/main_window.h"

#include <QIcon>
#include <QQuickItem>

#include "engine/channel/app_entry_c_api.h"

namespace tandiq::runner {

MainWindow::MainWindow() {
    setObjectName(QStringLiteral(TANDIQ_MAIN_WINDOW_NAME));
    setTitle(QStringLiteral("Tandiq AI"));
    // The Windows program's icon file: the same artwork on every system, in
    // each size it holds, so the window manager picks the one that fits.
    setIcon(QIcon(QStringLiteral(":/tandiq/runner/tandiq.ico")));
    resize(kSize);
    setFramePosition(kOrigin);
    connect(contentItem(), &QQuickItem::childrenChanged, this,
            &MainWindow::showWhenRootViewArrives);
}

void MainWindow::showWhenRootViewArrives() {
    if (isVisible() || contentItem()->childItems().isEmpty()) {
        return;
    }
    disconnect(contentItem(), &QQuickItem::childrenChanged, this,
               &MainWindow::showWhenRootViewArrives);
    show();
}

}  // namespace tandiq::runner
