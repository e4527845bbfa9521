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
            return row->sessionId;
        case TitleRole:
        case Qt::DisplayRole:
            return row->title;
        case SubtitleRole:
            return row->subtitle;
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
        rows.push_back(SessionRow{session.id, sessionStartText(session.startedAt, *texts_),
                                  sessionFactsText(session, *texts_)});
    }
    applyByKey(std::move(rows), [](const SessionRow& row) { return row.sessionId; });
}

}  // namespace tandiq
