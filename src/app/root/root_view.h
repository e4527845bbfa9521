#pragma once

#include <QString>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace tandiq {

// The application's root view in the program's main window. The program
// creates that window hidden and shows it once the root view is in it; run
// without the program (tests, benchmarks), the view makes a window of its own.
class RootView {
public:
    ~RootView();
    RootView(const RootView&) = delete;
    RootView& operator=(const RootView&) = delete;

    // Creates the root view in `engine`; none, with `error`, when it cannot be made.
    static std::unique_ptr<RootView> create(QQmlEngine& engine, QString& error);

    QQuickWindow* window() const { return window_; }
    QQuickItem* item() const { return item_.get(); }

private:
    RootView() = default;

    std::unique_ptr<QQuickWindow> ownWindow_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<QQuickItem> item_;
};

}  // namespace tandiq
