#pragma once

#include <memory>

#include "core/navigation/page_registry.h"

namespace tandiq {

// One page visit's holder: a cubit and the QObject that shows it to QML.
// Closing the visit closes the cubit; the view goes with the holder.
template <class C, class View>
class CubitPageHolder final : public PageHolder {
public:
    explicit CubitPageHolder(std::shared_ptr<C> cubit) : cubit_(cubit), view_(std::move(cubit)) {}

    QObject* viewModel() override { return &view_; }
    QCoro::Task<> close() override { return cubit_->close(); }
    C& cubit() { return *cubit_; }

private:
    std::shared_ptr<C> cubit_;
    View view_;
};

}  // namespace tandiq
