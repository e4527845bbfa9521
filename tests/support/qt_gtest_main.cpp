#include <gmock/gmock.h>
#include <QCoreApplication>

// GoogleTest's main with a QCoreApplication, so tests can run event loops.
int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
