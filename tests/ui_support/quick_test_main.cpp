#include <gtest/gtest.h>

#include <QGuiApplication>

// GoogleTest main for screen tests: the tests run inside a QGuiApplication.
// Without a platform setting (as when CTest lists the tests) they render
// headless, in software, which gives pixel-stable screenshots.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
