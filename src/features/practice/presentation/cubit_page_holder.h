#pragma once

#include <QPointer>
#include <memory>

#include "core/navigation/page_registry.h"

namespace tandiq {

// One page visit's holder: a cubit and the view model that shows it to QML.
// Closing the visit closes the cubit. The page takes the view model over
// when it shows it (see VisitViewModel); one no page took goes with the
// holder.
template <class C, class View>
class CubitPageHolder final : public PageHolder {
public:
    explicit CubitPageHolder(std::shared_ptr<C> cubit)
        : cubit_(cubit), view_(new View(std::move(cubit))) {}

    ~CubitPageHolder() override {
        if (view_ && !view_->parent()) {
            delete view_;
        }
    }

    CubitPageHolder(const CubitPageHolder&) = delete;
    CubitPageHolder& operator=(const CubitPageHolder&) = delete;

    QObject* viewModel() override { return view_; }
    QCoro::Task<> close() override { return cubit_->close(); }
    C& cubit() { return *cubit_; }

private:
    std::shared_ptr<C> cubit_;
    QPointer<View> view_;
};

}  // namespace tandiq
