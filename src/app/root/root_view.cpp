/*
 * Puts the root QML item into the program's window, found by object name, or into one made here.
 * `window_` merely borrows; `ownWindow_` is set in the second case alone and decides whether this
 * code shows the window.
 */
#include "app/root/root_view.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/root/screens.h"
#include "engine/channel/app_entry_c_api.h"

namespace tandiq {
namespace {

QQuickWindow* programWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QStringLiteral(TANDIQ_MAIN_WINDOW_NAME)) {
            // A window of that name but another type gives null, the same as finding none.
            return qobject_cast<QQuickWindow*>(window);
        }
    }
    return nullptr;
}

}  // namespace

RootView::~RootView() {
    // The view goes before the window it is drawn in.
    item_.reset();
    ownWindow_.reset();
}

std::unique_ptr<RootView> RootView::create(QQmlEngine& engine, QString& error) {
    std::unique_ptr<RootView> view(new RootView);
    view->window_ = programWindow();
    if (view->window_ == nullptr) {
        view->ownWindow_ = std::make_unique<QQuickWindow>();
        view->ownWindow_->resize(1280, 800);
        view->window_ = view->ownWindow_.get();
    }
    QQmlComponent component(&engine, kRootQmlUrl);
    // Creation pauses here until `completeCreate`, leaving room to set the parent.
    QObject* created = component.beginCreate(engine.rootContext());
    auto* item = qobject_cast<QQuickItem*>(created);
    if (item == nullptr) {
        // Deleting null does nothing, so this covers a failed creation as well as a root that is
        // no QQuickItem.
        delete created;
        error = component.errorString();
        return nullptr;
    }
    view->item_.reset(item);
    // In the window before the bindings complete, so the view fills it from its first frame.
    item->setParentItem(view->window_->contentItem());
    component.completeCreate();
    if (view->ownWindow_) {
        view->ownWindow_->show();
    }
    return view;
}

}  // namespace tandiq
