/*
 * Turns system-wide key presses into events of one broadcast stream. The first actions() call
 * creates the controller, its first listener starts registerKeys(), and each key's callback adds
 * its action to that controller. The running registration owns the service, while the callbacks
 * refer to it weakly.
 */
#include "core/services/hotkeys/desktop_hotkey_service.h"

#include <QUuid>

#include "core/async/detach.h"

namespace tandiq {

DesktopHotkeyService::DesktopHotkeyService(std::shared_ptr<GlobalHotkeyPlatform> platform)
    : platform_(std::move(platform)) {}

Stream<HotkeyAction> DesktopHotkeyService::actions() {
    if (!controller_) {
        controller_ = StreamController<HotkeyAction>::broadcast();
        // A strong pointer here would form a cycle with the controller this service owns. The
        // service must itself be held by a shared_ptr, or lock() gives null and nothing is
        // registered.
        const std::weak_ptr<DesktopHotkeyService> weak = weak_from_this();
        controller_->setOnListen([weak] {
            if (const auto self = weak.lock()) {
                detach(registerKeys(self));
            }
        });
    }
    return controller_->stream();
}

QCoro::Task<> DesktopHotkeyService::registerKeys(std::shared_ptr<DesktopHotkeyService> self) {
    if (self->registered_) {
        co_return;
    }
    // Set before the first wait, so a second call during registration returns at once.
    self->registered_ = true;
    try {
        co_await self->platform_->unregisterAll();
        for (const HotkeyAction action : kHotkeyActions) {
            const std::weak_ptr<DesktopHotkeyService> weak = self;
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            GlobalHotkeyPlatform::KeyDown onKeyDown = [weak, action] {
                const auto service = weak.lock();
                if (service && service->controller_ && !service->controller_->isClosed()) {
                    service->controller_->add(action);
                }
            };
            // A named task: g++ 12 destroys temporaries made inside co_await twice.
            QCoro::Task<> registering =
                self->platform_->registerKey(id, hotkeyFunctionKey(action), std::move(onKeyDown));
            co_await std::move(registering);
        }
    } catch (const std::exception& error) {
        // A failure ends the loop: if F9 is refused, F7 and F8 stay registered and F10 is not
        // tried.
        self->unavailableReason_ = QString::fromUtf8(error.what());
    }
}

}  // namespace tandiq
