#pragma once

#include <functional>
#include <optional>

#include <QSize>

#include "core/services/answer_window/answer_window_service.h"

class QWindow;

namespace tandiq {

// The compact window over Qt's own window management.
class DesktopAnswerWindowService final : public AnswerWindowService {
public:
    static constexpr QSize kCompactSize{440, 420};

    // `mainWindow` gives the application's main window, or null before it exists.
    explicit DesktopAnswerWindowService(std::function<QWindow*()> mainWindow);

    QCoro::Task<> setCompact(bool compact) override;
    QCoro::Task<> toggleVisible() override;

    // The size from before compact mode; none while the window is not compact.
    const std::optional<QSize>& rememberedSize() const { return rememberedSize_; }

private:
    QWindow& window() const;

    std::function<QWindow*()> mainWindow_;
    std::optional<QSize> rememberedSize_;
};

}  // namespace tandiq
