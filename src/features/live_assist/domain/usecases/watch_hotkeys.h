/*
 * Exposes the hotkey service's action stream to the presentation layer. Whoever listens must keep
 * the subscription and cancel it when done.
 */
#pragma once

#include <memory>

#include "core/services/hotkeys/hotkey_service.h"
#include "core/usecase/use_case.h"

namespace tandiq {

// The global hotkeys pressed.
class WatchHotkeys final : public UseCase<Stream<HotkeyAction>> {
public:
    explicit WatchHotkeys(std::shared_ptr<HotkeyService> hotkeys) : hotkeys_(std::move(hotkeys)) {}

    Stream<HotkeyAction> call(NoParams = {}) override { return hotkeys_->actions(); }

private:
    std::shared_ptr<HotkeyService> hotkeys_;
};

}  // namespace tandiq
