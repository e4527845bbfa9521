#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "core/async/detach.h"
#include "core/di/service_locator.h"
#include "core/navigation/page_registry.h"
#include "core/navigation/visit_view_model.h"

namespace tandiq {

// One page visit's holder: the cubit that holds the visit's state and the
// view model that shows it to QML. Closing the visit closes what the view
// model follows of its own, then the cubit. The page takes the view model
// over when it shows it (VisitPage.qml); one no page took goes with the
// holder.
template <class C>
class CubitPageHolder final : public PageHolder {
public:
    CubitPageHolder(std::shared_ptr<C> cubit, qml::VisitViewModel* view)
        : cubit_(std::move(cubit)), view_(view) {}

    ~CubitPageHolder() override {
        if (view_ && !view_->parent()) {
            delete view_;
        }
    }

    CubitPageHolder(const CubitPageHolder&) = delete;
    CubitPageHolder& operator=(const CubitPageHolder&) = delete;

    QObject* viewModel() override { return view_; }

    QCoro::Task<> close() override {
        if (view_) {
            co_await view_->closeVisit();
        }
        co_await cubit_->close();
    }

private:
    std::shared_ptr<C> cubit_;
    QPointer<qml::VisitViewModel> view_;
};

// Each visit of a page makes its holder as soon as the page is shown: a new
// `C` from the locator and the view model `open` makes for it and the
// page's match; `open` also starts the loading without waiting for it. The
// locator outlives the registry, one of its singletons.
template <class C>
PageHolderSpec holderPerVisit(
    ServiceLocator& services,
    std::function<qml::VisitViewModel*(const std::shared_ptr<C>&, const PageMatch&)> open) {
    PageHolderSpec spec;
    spec.createAtOnce = true;
    spec.create = [&services, open](const PageMatch& match) -> std::unique_ptr<PageHolder> {
        std::shared_ptr<C> cubit = services.get<C>();
        qml::VisitViewModel* view = open(cubit, match);
        return std::make_unique<CubitPageHolder<C>>(std::move(cubit), view);
    };
    return spec;
}

// The same for a view model made from the cubit alone: `load` starts once
// the view model is made.
template <class C, class View>
PageHolderSpec holderPerVisit(ServiceLocator& services,
                              std::function<QCoro::Task<>(C&, const PageMatch&)> load) {
    return holderPerVisit<C>(
        services,
        [load](const std::shared_ptr<C>& cubit, const PageMatch& match) -> qml::VisitViewModel* {
            auto* view = new View(cubit);
            detach(load(*cubit, match));
            return view;
        });
}

}  // namespace tandiq
