/*
 * Feeds past practice sessions to QML list views: apply() hands new rows to the base model with
 * the session id as their key, and data() answers one field of one row for the roles that
 * roleNames() publishes.
 */
#include "features/practice/presentation/practice_summaries_model.h"

#include "core/l10n/number_format.h"
#include "features/practice/domain/practice_rules.h"

namespace tandiq {

QVariant PracticeSummariesModel::data(const QModelIndex& index, int role) const {
    const PracticeSummary* summary = rowAt(index);
    // An index without a row gives an invalid QVariant, as does a role not listed below.
    if (summary == nullptr) {
        return {};
    }
    switch (role) {
        case SessionIdRole:
            return summary->id;
        case StartedAtRole:
            return summary->startedAt;
        case PlannedMinutesRole:
            return summary->plannedMinutes;
        case AnsweredRole:
            return summary->answered;
        case FinishedRole:
            return summary->finished;
        // The average leaves as finished text, so a delegate can show it unchanged and a session
        // without one gets a dash.
        case AverageRole:
            return averageText(summary->average);
        default:
            return {};
    }
}

QHash<int, QByteArray> PracticeSummariesModel::roleNames() const {
    return {{SessionIdRole, "sessionId"},
            {StartedAtRole, "startedAt"},
            {PlannedMinutesRole, "plannedMinutes"},
            {AnsweredRole, "answered"},
            {FinishedRole, "finished"},
            {AverageRole, "average"}};
}

void PracticeSummariesModel::apply(std::vector<PracticeSummary> summaries) {
    applyByKey(std::move(summaries), [](const PracticeSummary& summary) { return summary.id; });
}

}  // namespace tandiq
