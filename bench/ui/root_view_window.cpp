#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "app/root/screen_plugins.h"
#include "app/root/screens.h"
#include "features/auth/presentation/auth_view_model.h"
#include "startup_probe.h"
#include "ui_support/fake_auth_cubit.h"

// The measured side of the start-up benchmark: the application's root view
// (the main window on the sign-in page) over a signed-out sign-in holder.
namespace {

QQuickItem* findItem(QQuickItem* item, const QString& name) {
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) {
            return child;
        }
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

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
    // The page is made after the first frame; it is there once the root's
    // current page slot holds it.
    QQuickItem* pages = findItem(window->contentItem(), QStringLiteral("rootPage"));
    tandiq::bench::reportStartup(*window, [pages] {
        return pages && pages->property("item").value<QQuickItem*>() != nullptr;
    });
    return QGuiApplication::exec();
}
