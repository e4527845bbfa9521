#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/di/register_pages.h"
#include "app/root/root_view.h"
#include "app/root/screens.h"
#include "ui_support/fake_sign_in.h"
#include "ui_support/find_item.h"
#include "ui_support/quick_harness.h"

namespace tandiq {
namespace {

const QString kTypeface = QStringLiteral("Atkinson Hyperlegible");

bool typefaceRegistered() {
    return QFontDatabase::families().contains(kTypeface);
}

// The root view's first frame shows the backdrop alone, so it does not wait
// for the application's typeface; the first page, made after that frame,
// shows its text in it all the same.
TEST(RootView, TheTypefaceArrivesAfterTheFirstFrameAndBeforeTheFirstPage) {
    ServiceLocator locator;
    registerScreens(locator,
                    ScreensModule{.readResumeName = {}, .registerPages = registerFeaturePages});
    locator.registerSingleton<AuthCubit>(
        testing::FakeSignIn::holderOver(std::make_shared<testing::FakeSignIn>()));
    QQmlEngine engine;
    installScreens(engine, locator);
    QString error;
    const std::unique_ptr<RootView> view = RootView::create(engine, error);
    ASSERT_TRUE(view) << error.toStdString();

    std::optional<bool> registeredAtFirstFrame;
    QObject::connect(view->window(), &QQuickWindow::frameSwapped, view->item(), [&] {
        if (!registeredAtFirstFrame) {
            registeredAtFirstFrame = typefaceRegistered();
        }
    });
    QQuickItem* pages = testing::findItem(view->item(), QStringLiteral("rootPage"));
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(testing::QuickHarness::waitFor(
        [&] { return pages->property("item").value<QQuickItem*>() != nullptr; }));

    ASSERT_TRUE(registeredAtFirstFrame.has_value());
    EXPECT_FALSE(*registeredAtFirstFrame);
    EXPECT_TRUE(typefaceRegistered());
    EXPECT_EQ(QGuiApplication::font().family(), kTypeface);
}

}  // namespace
}  // namespace tandiq
