/*
 * Carries one page visit from its match to its close. The holder is made from the match on demand,
 * kept for later reads, and on close handed to a detached task, so the scope can go before that
 * task ends.
 */
#include "core/navigation/page_scope.h"

#include "core/async/detach.h"

namespace tandiq {
namespace {

// Closes the holder and keeps it alive until its close has finished.
QCoro::Task<> closeHolder(std::unique_ptr<PageHolder> holder) {
    co_await holder->close();
}

}  // namespace

PageScope::PageScope(PageMatch match, const PageSpec* spec, QObject* parent)
    : QObject(parent), match_(std::move(match)) {
    if (spec) {
        component_ = spec->component;
        // A copy, so replacing the registry's entry later does not affect this visit.
        holderSpec_ = spec->holder;
    }
    if (holderSpec_ && holderSpec_->createAtOnce) {
        holder();
    }
}

PageScope::~PageScope() {
    close();
}

QObject* PageScope::holder() {
    if (closed_ || !holderSpec_ || !holderSpec_->create) {
        return nullptr;
    }
    if (!holder_) {
        holder_ = holderSpec_->create(match_);
    }
    return holder_ ? holder_->viewModel() : nullptr;
}

void PageScope::close() {
    if (closed_) {
        return;
    }
    // Set before the signal, so a slot that reads the holder or closes again finds the scope
    // already closed.
    closed_ = true;
    if (holder_) {
        detach(closeHolder(std::move(holder_)));
    }
    Q_EMIT closedChanged();
}

void PageScope::go(const QString& location) {
    if (!closed_) {
        Q_EMIT goRequested(location);
    }
}

}  // namespace tandiq
