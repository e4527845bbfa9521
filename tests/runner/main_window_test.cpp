#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

#include "runner/main_window.h"
#include "support/event_loop_helpers.h"

namespace tandiq::runner {
namespace {

TEST(MainWindow, IsTitledPlacedAndSizedInLogicalPixels) {
    MainWindow window;
    EXPECT_EQ(window.title(), QStringLiteral("Tandiq AI"));
    EXPECT_EQ(window.objectName(), QStringLiteral("tandiqMainWindow"));
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_EQ(window.framePosition(), QPoint(10, 10));
}

TEST(MainWindow, ShowsTheProgramIconInEverySizeOfItsArtwork) {
    MainWindow window;
    const QIcon icon = window.icon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }
    // Drawn, not an empty picture: the artwork's middle is opaque.
    const QImage large = icon.pixmap(QSize(256, 256)).toImage();
    EXPECT_EQ(large.pixelColor(128, 128).alpha(), 255);
}

TEST(MainWindow, StaysHiddenUntilTheRootViewArrivesAndItsFirstFrameShowsThatView) {
    MainWindow window;
    test::processPostedEvents();
    EXPECT_FALSE(window.isVisible());

    // Whether the view was in the window when its first frame went on screen.
    int framesSwapped = 0;
    bool viewInFirstFrame = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (framesSwapped++ == 0) {
            viewInFirstFrame = !window.contentItem()->childItems().isEmpty();
        }
    });

    // A root view of one colour, unlike the window's own white.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: '#123456'; width: 64; height: 64 }",
                      QUrl());
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(view, nullptr) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return framesSwapped > 0; }));
    EXPECT_TRUE(viewInFirstFrame);
    EXPECT_EQ(window.grabWindow().pixelColor(5, 5), QColor(0x12, 0x34, 0x56));

    // A later view changes nothing about the window's visibility.
    window.hide();
    QQuickItem second;
    second.setParentItem(window.contentItem());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace tandiq::runner
