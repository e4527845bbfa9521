/*
 * Carries a mode choice from QML to the mode holder and the router. pick first makes sure both are
 * there, then starts a detached coroutine that waits for the router's step. Because the picker may
 * be destroyed during that wait, the coroutine is static and works on copies, sharing only the
 * alive flag with the object.
 */
#include "app/shell/mode_picker.h"

#include <QQmlEngine>
#include <QQmlInfo>

#include "app/mode/app_mode_cubit.h"
#include "app/mode/qml_app_mode.h"
#include "app/router/app_router.h"
#include "core/async/detach.h"
#include "core/di/service_scope.h"

namespace tandiq {

ModePicker::ModePicker(QObject* parent) : QObject(parent) {}

ModePicker::ModePicker(std::shared_ptr<AppModeCubit> mode, AppRouter* router, QObject* parent)
    : QObject(parent), mode_(std::move(mode)), router_(router) {}

ModePicker::~ModePicker() {
    *alive_ = false;
}

bool ModePicker::resolve() {
    if (mode_ && router_) {
        return true;
    }
    // Looked up on first use, because a QML-created object has no engine yet inside its
    // constructor.
    QQmlEngine* engine = qmlEngine(this);
    ServiceScope* scope = engine ? ServiceScope::of(*engine) : nullptr;
    if (!scope) {
        return false;
    }
    mode_ = scope->locator().get<AppModeCubit>();
    router_ = scope->locator().get<AppRouter>().get();
    return true;
}

void ModePicker::pick(qml::AppMode::Value mode) {
    if (!resolve()) {
        qmlWarning(this) << "ModePicker needs the service scope";
        return;
    }
    detach(pickAfterStep(alive_, mode_, router_, mode));
}

QCoro::Task<> ModePicker::pickAfterStep(std::shared_ptr<bool> alive,
                                        std::shared_ptr<AppModeCubit> modes, AppRouter* router,
                                        qml::AppMode::Value mode) {
    co_await router->beforeModePick();
    if (!*alive) {
        co_return;
    }
    const bool practice = mode == qml::AppMode::Practice;
    // The mode is set before the navigation, so code that reacts to the new location already reads
    // the new mode.
    modes->setMode(practice ? AppMode::practice : AppMode::live);
    router->go(practice ? QStringLiteral("/practice") : QStringLiteral("/"));
}

}  // namespace tandiq
