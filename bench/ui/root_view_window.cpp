#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "app/di/register_pages.h"
#include "app/root/root_view.h"
#include "app/root/screen_plugins.h"
#include "app/root/screens.h"
#include "runner/scene_graph_choice.h"
#include "startup_probe.h"
#include "ui_support/fake_sign_in.h"
#include "ui_support/find_item.h"

// The measured side of the start-up benchmark: the application's root view
// (the main window on the sign-in page) over a signed-out sign-in holder,
// with the scene graph chosen as the program chooses it.

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    tandiq::runner::applySceneGraphChoice();
    tandiq::ServiceLocator locator;
    tandiq::registerScreens(
        locator,
        tandiq::ScreensModule{.readResumeName = {}, .registerPages = tandiq::registerFeaturePages});
    locator.registerSingleton<tandiq::AuthCubit>(
        tandiq::testing::FakeSignIn::holderOver(std::make_shared<tandiq::testing::FakeSignIn>()));
    QQmlEngine engine;
    tandiq::installScreens(engine, locator);
    QString error;
    const std::unique_ptr<tandiq::RootView> view = tandiq::RootView::create(engine, error);
    if (!view) {
        return 1;
    }
    QQuickWindow* window = view->window();
    // The page is made after the first frame; it is there once the root's
    // current page slot holds it.
    QQuickItem* pages =
        tandiq::testing::findItem(window->contentItem(), QStringLiteral("rootPage"));
    tandiq::bench::reportStartup(*window, [pages] {
        return pages && pages->property("item").value<QQuickItem*>() != nullptr;
    });
    return QGuiApplication::exec();
}
