#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/navigation/visit_view_model.h"
#include "features/practice/presentation/practice_day_cubit.h"
#include "features/practice/presentation/practice_questions_model.h"
#include "features/practice/presentation/report_lines_model.h"

namespace tandiq::qml {

// One past practice day as QML sees it (one per visit, from the page's
// scope): when it started, its report's lines, its questions, and producing
// the report when it has none.
class PracticeDay : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice day page's scope makes it")
    Q_PROPERTY(bool loading READ loading NOTIFY dayChanged)
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY dayChanged)
    // Why the day could not be read; empty when it was, or without a failure.
    Q_PROPERTY(QString loadError READ loadError NOTIFY dayChanged)
    Q_PROPERTY(QDateTime startedAt READ startedAt NOTIFY dayChanged)
    Q_PROPERTY(bool generating READ generating NOTIFY reportChanged)
    // The report: its summary and its sections' lines (none without a report).
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(QString reportSummary READ reportSummary NOTIFY reportChanged)
    Q_PROPERTY(tandiq::ReportLinesModel* reportLines READ reportLines CONSTANT)
    Q_PROPERTY(tandiq::PracticeQuestionsModel* questions READ questions CONSTANT)

public:
    explicit PracticeDay(std::shared_ptr<PracticeDayCubit> cubit, QObject* parent = nullptr);

    bool loading() const { return shown_.loading; }
    bool hasSession() const { return shown_.session.has_value(); }
    QString loadError() const;
    QDateTime startedAt() const { return shown_.session ? shown_.session->startedAt : QDateTime(); }
    bool generating() const { return shown_.generating; }
    bool hasReport() const { return shown_.session && shown_.session->report; }
    QString reportSummary() const;
    ReportLinesModel* reportLines() { return &reportLines_; }
    PracticeQuestionsModel* questions() { return &questions_; }

    Q_INVOKABLE void generateReport();

Q_SIGNALS:
    void dayChanged();
    void reportChanged();

private:
    void show(const PracticeDayState& state);

    PracticeQuestionsModel questions_;
    CubitBinding<PracticeDayCubit> binding_;
    PracticeDayState shown_;
    ReportLinesModel reportLines_;
};

}  // namespace tandiq::qml
