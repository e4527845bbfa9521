/*
 * Serves the history list to QML, formatting a row's title and subtitle on first request and
 * keeping them in the row. New session lists are turned into rows without texts and matched to the
 * present ones by session id.
 */
#include "features/history/presentation/session_list_model.h"

#include "features/history/presentation/session_texts.h"

namespace tandiq {

SessionListModel::SessionListModel(std::shared_ptr<const AppLocalizations> texts, QObject* parent)
    : RowListModel<SessionRow>(parent), texts_(std::move(texts)) {}

QVariant SessionListModel::data(const QModelIndex& index, int role) const {
    const SessionRow* row = rowAt(index);
    if (!row) {
        return {};
    }
    switch (role) {
        case SessionIdRole:
            return row->session.id;
        case TitleRole:
        case Qt::DisplayRole:
            // The text can be filled in through a const row because the field is mutable; later
            // requests return the kept one.
            if (!row->title) {
                row->title = sessionStartText(row->session.startedAt, *texts_);
            }
            return *row->title;
        case SubtitleRole:
            if (!row->subtitle) {
                row->subtitle = sessionFactsText(row->session, *texts_);
            }
            return *row->subtitle;
        default:
            return {};
    }
}

QHash<int, QByteArray> SessionListModel::roleNames() const {
    return {{SessionIdRole, "sessionId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}};
}

void SessionListModel::apply(const std::vector<SessionSummary>& sessions) {
    std::vector<SessionRow> rows;
    rows.reserve(sessions.size());
    for (const SessionSummary& session : sessions) {
        rows.push_back(SessionRow{session, std::nullopt, std::nullopt});
    }
    // Ids serve as keys, so going from 5, 4, 3 to 5, 3 removes one row. Row equality ignores the
    // texts, so an unchanged session keeps those already formatted.
    applyByKey(std::move(rows), [](const SessionRow& row) { return row.session.id; });
}

}  // namespace tandiq
