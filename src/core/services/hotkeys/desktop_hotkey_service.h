#pragma once

#include <memory>

#include "core/services/hotkeys/global_hotkey_platform.h"
#include "core/services/hotkeys/hotkey_service.h"

namespace tandiq {

// Registers F7 to F10 when its broadcast stream gets its first listener, and
// keeps them for the life of the process. A failed registration reaches no
// listener: it is kept as the unavailable reason, and not tried again.
class DesktopHotkeyService final : public HotkeyService,
                                   public std::enable_shared_from_this<DesktopHotkeyService> {
public:
    explicit DesktopHotkeyService(std::shared_ptr<GlobalHotkeyPlatform> platform);

    Stream<HotkeyAction> actions() override;
    QString unavailableReason() const override { return unavailableReason_; }
    bool isRegistered() const { return registered_; }

private:
    static QCoro::Task<> registerKeys(std::shared_ptr<DesktopHotkeyService> self);

    std::shared_ptr<GlobalHotkeyPlatform> platform_;
    std::optional<StreamController<HotkeyAction>> controller_;
    bool registered_ = false;
    QString unavailableReason_;
};

}  // namespace tandiq
