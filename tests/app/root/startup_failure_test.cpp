/*
 * Tests the window shown when start-up fails: an exception goes in, its text is logged and
 * displayed, and leaving by the button or by closing the window makes the QML engine emit exit
 * with code 1. The fixture records critical log messages and hands the engine to
 * showStartupFailure(). Tests look up controls by object name below the window's content item. The
 * exit spies are attached before the window is left, because a spy sees only later signals.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "app/root/screen_plugins.h"
#include "app/root/startup_failure.h"
#include "core/database/sqlite/database_exception.h"
#include "core/l10n/app_localizations.h"
#include "ui_support/quick_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;

// Collects what the program logs while it lives.
class LogCapture {
public:
    // Qt takes a plain function pointer as its handler, so the lambda cannot capture and writes to
    // a static list instead. That list outlives each capture and must be cleared here, or messages
    // of an earlier test would count. While installed, this handler replaces the previous one and
    // passes nothing on to it.
    LogCapture() {
        messages().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtCriticalMsg) {
                    messages() << message;
                }
            });
    }
    // Puts back the handler found at construction, so overlapping captures must be destroyed in
    // reverse order of creation.
    ~LogCapture() { qInstallMessageHandler(previous_); }

    static QStringList& messages() {
        static QStringList list;
        return list;
    }

private:
    QtMessageHandler previous_;
};

// Depth-first search that tests only descendants, not the starting item itself, and returns null
// if no name matches.
QQuickItem* findBelow(QQuickItem* item, const QString& name) {
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) {
            return child;
        }
        if (QQuickItem* found = findBelow(child, name)) {
            return found;
        }
    }
    return nullptr;
}

QQuickItem* findIn(QQuickWindow* window, const QString& name) {
    return findBelow(window->contentItem(), name);
}

// The failure comes before any screen was installed in the engine.
class StartupFailure : public ::testing::Test {
protected:
    QQuickWindow* show(std::exception_ptr error) {
        window = showStartupFailure(engine, std::move(error));
        return window;
    }

    // Declared before the engine, so the capture is installed before the engine is built and
    // removed only after it is destroyed.
    LogCapture log;
    QQmlEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(StartupFailure, IsLoggedAndShownWithAWayToQuit) {
    ASSERT_NE(show(std::make_exception_ptr(std::runtime_error("The disk is full."))), nullptr);
    EXPECT_TRUE(QuickHarness::waitFor([&] { return window->isExposed(); }));
    EXPECT_EQ(window->title(), "Tandiq AI");
    EXPECT_TRUE(LogCapture::messages().join('\n').contains("The disk is full."));
    QQuickItem* message = findIn(window, "startupFailureMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), "The disk is full.");
    QQuickItem* quit = findIn(window, "quitButton");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->property("text").toString(), "Quit");

    QSignalSpy exits(&engine, &QQmlEngine::exit);
    // Raises the button's clicked signal directly, which tests what the click is connected to
    // without depending on mouse input or position.
    QMetaObject::invokeMethod(quit, "clicked");
    ASSERT_TRUE(QuickHarness::waitFor([&] { return exits.size() == 1; }));
    EXPECT_EQ(exits.at(0).at(0).toInt(), 1) << "quitting reports the failure";
}

TEST_F(StartupFailure, ClosingTheWindowEndsTheProgramWithAFailureCode) {
    // An int is not derived from std::exception and carries no text, so the window has to fall
    // back to its general message.
    ASSERT_NE(show(std::make_exception_ptr(42)), nullptr);
    EXPECT_EQ(findIn(window, "startupFailureMessage")->property("text").toString(),
              "Unknown error");
    QSignalSpy exits(&engine, &QQmlEngine::exit);
    window->close();
    ASSERT_TRUE(QuickHarness::waitFor([&] { return exits.size() == 1; }));
    EXPECT_EQ(exits.at(0).at(0).toInt(), 1);
}

TEST_F(StartupFailure, ADataFileThatCannotBeReadIsNamedAtEveryWindowSize) {
    const QString file = QStringLiteral(
        "/home/ada/.local/share/Tandiq/velvane/"
        "velvane_0b9c6c3e-1f2a-4d5e-8f90-123456789abc.sqlite");
    const QString reason = QStringLiteral("file is not a database");
    ASSERT_NE(show(std::make_exception_ptr(UnreadableDatabaseException(file, reason, 26))),
              nullptr);
    QQuickItem* message = findIn(window, "startupFailureMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(),
              appMessages().appDataFileUnreadable(file, reason));
    // Checked apart from the comparison above: a message text that left out the path would match
    // itself there, but fail here.
    EXPECT_TRUE(message->property("text").toString().contains(file));
    EXPECT_TRUE(LogCapture::messages().join('\n').contains(file));

    ASSERT_TRUE(QuickHarness::waitFor([&] { return window->isExposed(); }));
    for (const QSize size : {QSize(1280, 800), QSize(440, 420)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        // The content item takes the new size some time after resize(), and positions read earlier
        // could belong to the old layout.
        ASSERT_TRUE(
            QuickHarness::waitFor([&] { return window->contentItem()->size() == QSizeF(size); }));
        // The way out stays inside the window.
        QQuickItem* quit = findIn(window, "quitButton");
        const QRectF shown(QPointF(0, 0), QSizeF(size));
        // Maps the button's own rectangle to window coordinates and requires all of it to be
        // inside. In the 440 by 420 window, a lower edge at 430 would fail although the button is
        // partly visible.
        EXPECT_TRUE(shown.contains(quit->mapRectToScene(quit->boundingRect())));
        QuickHarness::saveScreenshotOf(*window,
                                       QStringLiteral("startup_failure_unreadable_data_%1x%2")
                                           .arg(size.width())
                                           .arg(size.height()));
    }
}

}  // namespace
}  // namespace tandiq
