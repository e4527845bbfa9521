#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <memory>

#include "runner/main_window.h"
#include "support/event_loop_helpers.h"

namespace tandiq::runner {
namespace {

// On a screen large enough for the whole window (the tests' screen, see
// CMakeLists.txt).
TEST(MainWindow, IsTitledPlacedAndSizedInLogicalPixels) {
    MainWindow window;
    EXPECT_EQ(window.title(), QStringLiteral("Tandiq AI"));
    EXPECT_EQ(window.objectName(), QStringLiteral("tandiqMainWindow"));
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_EQ(window.framePosition(), QPoint(10, 10));
}

struct FitCase {
    const char* what;
    QRect available;
    QMargins frame;
    QRect content;
};

TEST(MainWindow, ContentKeepsTheWholeWindowInsideTheScreensFreeArea) {
    const FitCase cases[] = {
        {"room to spare", {0, 0, 2560, 1600}, {1, 30, 1, 1}, {11, 40, 1280, 800}},
        {"exactly the window's size", {0, 0, 1280, 800}, {0, 0, 0, 0}, {0, 0, 1280, 800}},
        {"a little larger: frame moved back", {0, 0, 1290, 840}, {2, 30, 2, 2}, {8, 38, 1280, 800}},
        {"a screen of the window's size", {0, 0, 1280, 800}, {1, 30, 1, 1}, {1, 30, 1278, 769}},
        {"a panel at the top", {0, 48, 1280, 752}, {1, 30, 1, 1}, {1, 78, 1278, 721}},
        {"a panel at the left", {64, 0, 2496, 1600}, {0, 0, 0, 0}, {64, 10, 1280, 800}},
        {"a second screen to the right", {2560, 0, 1280, 800}, {0, 0, 0, 0}, {2560, 0, 1280, 800}},
        {"a tiny screen", {0, 0, 320, 240}, {4, 4, 4, 4}, {4, 4, 312, 232}},
    };
    for (const FitCase& fit : cases) {
        EXPECT_EQ(MainWindow::contentWithin(fit.available, fit.frame), fit.content) << fit.what;
    }
}

// Run on the tests' large screen and on a 1280 x 800 one (see CMakeLists.txt):
// once on screen, with the frame the platform gives it, the whole window can
// be seen, as large as the screen allows.
TEST(MainWindowOnScreen, LiesInsideItsScreensFreeArea) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
    const QRect available = window.screen()->availableGeometry();
    const QMargins frame = window.frameMargins();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "frame " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    const QSize room = available.size().shrunkBy(frame);
    EXPECT_EQ(window.size(), MainWindow::kSize.boundedTo(room));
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

// Each size is drawn from the artwork's own picture of it, and a size between
// two of them from the larger one, made smaller: never a smaller one blown up.
TEST(MainWindow, DrawsTheIconAtTheSizeAskedFor) {
    MainWindow window;
    const QIcon icon = window.icon();
    for (int side : {16, 20, 24, 32, 40, 48, 64, 100, 128, 256}) {
        EXPECT_EQ(icon.pixmap(QSize(side, side)).size(), QSize(side, side)) << side;
    }
    EXPECT_EQ(icon.actualSize(QSize(40, 40)), QSize(40, 40));
    EXPECT_EQ(icon.actualSize(QSize(512, 512)), QSize(256, 256));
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
