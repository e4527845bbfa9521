/*
 * Gives a QML page the past sessions through a row model with a fixed address, next to plain
 * values read from the last state delivered.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/navigation/visit_view_model.h"
#include "features/practice/presentation/practice_history_cubit.h"
#include "features/practice/presentation/practice_summaries_model.h"

namespace tandiq::qml {

// The practice history as QML sees it (one per visit, from the page's scope).
class PracticeHistory : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice history page's scope makes it")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(tandiq::PracticeSummariesModel* sessions READ sessions CONSTANT)
    Q_PROPERTY(int sessionCount READ sessionCount NOTIFY stateChanged)
    // Why the sessions could not be read; empty without a failure.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    explicit PracticeHistory(std::shared_ptr<PracticeHistoryCubit> cubit,
                             QObject* parent = nullptr);

    bool loading() const { return shown_.loading; }
    // Points at a member, so it is valid only as long as this object lives.
    PracticeSummariesModel* sessions() { return &sessions_; }
    int sessionCount() const { return static_cast<int>(shown_.sessions.size()); }
    QString error() const { return shown_.error.value_or(QString()); }

Q_SIGNALS:
    void stateChanged();

private:
    void show(const PracticeHistoryState& state);

    PracticeSummariesModel sessions_;
    // Must stand before shown_, whose initialiser in the constructor reads binding_.state():
    // members are built in the order declared here. Standing after sessions_, it is destroyed
    // before the model its callback writes to.
    CubitBinding<PracticeHistoryCubit> binding_;
    PracticeHistoryState shown_;
};

}  // namespace tandiq::qml
