/*
 * Switches the main window between its normal and compact form and shows or hides it. Both
 * operations fetch the window first, so a missing one fails the task before anything changes. The
 * size remembered on entering compact mode is the state that links one switch to the next.
 */
#include "core/services/answer_window/desktop_answer_window_service.h"

#include <stdexcept>

#include <QVariant>
#include <QWindow>

namespace tandiq {

DesktopAnswerWindowService::DesktopAnswerWindowService(std::function<QWindow*()> mainWindow)
    : mainWindow_(std::move(mainWindow)) {}

QWindow& DesktopAnswerWindowService::window() const {
    // Asked for on each call rather than stored, so the service can be made before the window.
    QWindow* window = mainWindow_ ? mainWindow_() : nullptr;
    if (window == nullptr) {
        throw std::runtime_error("The main window does not exist yet");
    }
    return *window;
}

QCoro::Task<> DesktopAnswerWindowService::setCompact(bool compact) {
    QWindow& target = window();
    if (compact) {
        // A second compact call would otherwise remember the compact size and lose the normal one.
        if (!rememberedSize_) {
            rememberedSize_ = target.size();
        }
        target.setFlag(Qt::WindowStaysOnTopHint, true);
        // resize() keeps the window's position.
        target.resize(kCompactSize);
    } else {
        target.setFlag(Qt::WindowStaysOnTopHint, false);
        // Without an earlier compact call there is no size to restore, and the window keeps its
        // own.
        if (rememberedSize_) {
            target.resize(*rememberedSize_);
        }
        rememberedSize_.reset();
    }
    co_return;
}

QCoro::Task<> DesktopAnswerWindowService::toggleVisible() {
    QWindow& target = window();
    // A minimised window can still count as visible, so it is told apart here to be restored
    // rather than hidden.
    const bool minimised = target.windowStates().testFlag(Qt::WindowMinimized);
    if (target.isVisible() && !minimised) {
        target.hide();
        co_return;
    }
    // Qt's platforms honour this property: the window appears without being
    // activated, so the program in front keeps the focus.
    target.setProperty("_q_showWithoutActivating", QVariant(true));
    if (minimised) {
        // Clears this one state and keeps the others, such as maximised.
        target.setWindowStates(target.windowStates() & ~Qt::WindowMinimized);
    }
    target.setVisible(true);
    co_return;
}

}  // namespace tandiq
