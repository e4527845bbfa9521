/*
 * Shows the part of the state that session-starting screens share, by comparing each new share
 * with the one before and raising a signal for the group that differs.
 */
#include "features/practice/presentation/qml_session_starting_view.h"

#include <utility>

#include "core/error/new_error.h"
#include "features/practice/presentation/session_lengths.h"

namespace tandiq::qml {

// The first share is stored without a signal or message; comparing starts with the next one.
SessionStartingView::SessionStartingView(Share first, QObject* parent)
    : VisitViewModel(parent), shown_(std::move(first)) {}

QList<int> SessionStartingView::sessionLengths() const {
    return sessionLengthList();
}

void SessionStartingView::show(Share now) {
    const Share before = std::exchange(shown_, std::move(now));
    if (before.loading != shown_.loading) {
        Q_EMIT loadingChanged();
    }
    if (before.minutes != shown_.minutes || before.starting != shown_.starting ||
        before.canStart != shown_.canStart) {
        Q_EMIT startChanged();
    }
    if (const std::optional<QString> error = newError(before.error, shown_.error)) {
        showMessage(*error);
    }
}

}  // namespace tandiq::qml
