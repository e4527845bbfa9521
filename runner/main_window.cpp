#include "runner/main_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQuickItem>
#include <QScreen>
#include <algorithm>

#include "engine/channel/app_entry_c_api.h"
#include "runner/icon_file_engine.h"

namespace tandiq::runner {
namespace {

// One axis of contentWithin(): where the frame starts and how long it is.
std::pair<int, int> frameSpan(int origin, int wanted, int areaStart, int areaLength) {
    const int length = std::min(wanted, areaLength);
    const int start = std::max(areaStart, std::min(origin, areaStart + areaLength - length));
    return {start, length};
}

}  // namespace

MainWindow::MainWindow() {
    setObjectName(QStringLiteral(TANDIQ_MAIN_WINDOW_NAME));
    setTitle(QStringLiteral("Tandiq AI"));
    // The Windows program's icon file: the same artwork on every system, in
    // each size it holds, so the window manager picks the one that fits. Read
    // when a size is asked for, not decoded into every size at start.
    setIcon(QIcon(new IconFileEngine(QStringLiteral(":/tandiq/runner/tandiq.ico"))));
    fitIntoScreen();
    connect(contentItem(), &QQuickItem::childrenChanged, this,
            &MainWindow::showWhenRootViewArrives);
}

QRect MainWindow::contentWithin(const QRect& available, const QMargins& frame) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const auto [left, width] =
        frameSpan(kOrigin.x(), kSize.width() + frameWidth, available.left(), available.width());
    const auto [top, height] =
        frameSpan(kOrigin.y(), kSize.height() + frameHeight, available.top(), available.height());
    return {left + frame.left(), top + frame.top(), std::max(width - frameWidth, 0),
            std::max(height - frameHeight, 0)};
}

void MainWindow::fitIntoScreen() {
    QScreen* target = QGuiApplication::screenAt(kOrigin);
    if (target == nullptr) {
        target = screen();
    }
    const QMargins frame = frameMargins();
    const QRect content =
        target ? contentWithin(target->availableGeometry(), frame) : QRect(kOrigin, kSize);
    resize(content.size());
    // The frame's corner: the window manager keeps it there whatever frame
    // it draws.
    setFramePosition(content.topLeft() - QPoint(frame.left(), frame.top()));
}

void MainWindow::exposeEvent(QExposeEvent* event) {
    // Some window managers tell the frame's size only once the window is on
    // screen: the window is fitted again with it, once.
    if (!fittedWithFrame_ && isExposed() && !frameMargins().isNull()) {
        fittedWithFrame_ = true;
        fitIntoScreen();
    }
    QQuickWindow::exposeEvent(event);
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
