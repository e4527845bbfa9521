#include "features/practice/presentation/qml_practice_day.h"

#include "core/async/detach.h"

namespace tandiq::qml {

PracticeDay::PracticeDay(std::shared_ptr<PracticeDayCubit> cubit, QObject* parent)
    : VisitViewModel(parent),
      binding_(std::move(cubit), [this](const PracticeDayState& state) { show(state); }) {
    show(binding_.state());
}

void PracticeDay::show(const PracticeDayState& state) {
    shown_ = state;
    reportLines_.show(shown_.session ? shown_.session->report : std::nullopt);
    questions_.apply(shown_.session ? shown_.session->questions : std::vector<PracticeQuestion>{});
    Q_EMIT changed();
    if (shown_.session && shown_.error) {
        Q_EMIT failed(*shown_.error);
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
