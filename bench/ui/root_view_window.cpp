#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

#include "app/root/screen_plugins.h"
#include "app/root/screens.h"
#include "features/auth/presentation/auth_view_model.h"
#include "startup_probe.h"
#include "ui_support/fake_auth_cubit.h"

// The measured side of the start-up benchmark: the application's root view
// (the main window on the sign-in page) over a signed-out sign-in holder.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    tandiq::ServiceLocator locator;
    tandiq::registerScreens(locator);
    locator.registerSingleton<tandiq::AuthPort>(
        tandiq::AuthPort::of(tandiq::testing::FakeAuthCubit::create()));
    QQmlEngine engine;
    tandiq::installScreens(engine, locator);
    QQmlComponent component(&engine, tandiq::kRootQmlUrl);
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        return 1;
    }
    tandiq::bench::reportFirstFrame(*window);
    return QGuiApplication::exec();
}
