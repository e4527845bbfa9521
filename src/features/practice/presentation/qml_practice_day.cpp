/*
 * Turns the cubit's states into the properties, models and signals of one practice day. Each state
 * passes through show(), which stores it, refreshes both models and then raises a group's signal
 * only when what that group reads has changed. The getters read the stored state, so
 * generateReport() returns nothing and its progress is seen in later states.
 */
#include "features/practice/presentation/qml_practice_day.h"

#include <optional>
#include <tuple>
#include <utility>

#include "core/async/detach.h"

namespace tandiq::qml {
namespace {

// What the day's group of properties reads: whether it loads, when the
// session started, and why there is none.
std::tuple<bool, std::optional<QDateTime>, std::optional<QString>> dayOf(
    const PracticeDayState& state) {
    // With a session the error is left out, since loadError() is then empty too and no property of
    // this group would change.
    if (state.session) {
        return {state.loading, state.session->startedAt, std::nullopt};
    }
    return {state.loading, std::nullopt, state.error};
}

// What the report's group of properties reads.
std::tuple<bool, std::optional<DailyReport>> reportOf(const PracticeDayState& state) {
    return {state.generating, state.session ? state.session->report : std::nullopt};
}

}  // namespace

PracticeDay::PracticeDay(std::shared_ptr<PracticeDayCubit> cubit, QObject* parent)
    : VisitViewModel(parent),
      binding_(std::move(cubit), [this](const PracticeDayState& state) { show(state); }) {
    // Runs in the body, once every member is built, because show() writes to reportLines_, which
    // is declared after binding_.
    show(binding_.state());
}

void PracticeDay::show(const PracticeDayState& state) {
    const PracticeDayState before = std::exchange(shown_, state);
    reportLines_.show(shown_.session ? shown_.session->report : std::nullopt);
    questions_.apply(shown_.session ? shown_.session->questions : std::vector<PracticeQuestion>{});
    if (dayOf(before) != dayOf(shown_)) {
        Q_EMIT dayChanged();
    }
    if (reportOf(before) != reportOf(shown_)) {
        Q_EMIT reportChanged();
    }
    if (shown_.session && shown_.error) {
        showMessage(*shown_.error);
    }
}

QString PracticeDay::reportSummary() const {
    return hasReport() ? shown_.session->report->summary : QString();
}

QString PracticeDay::loadError() const {
    return shown_.session ? QString() : shown_.error.value_or(QString());
}

void PracticeDay::generateReport() {
    detach(binding_.cubit().generateReport());
}

}  // namespace tandiq::qml
