#pragma once

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "core/async/row_list_model.h"
#include "core/l10n/app_localizations.h"
#include "features/history/domain/session_history_entities.h"

namespace tandiq {

// One card of the history list. Its texts are made when the card is first
// shown: a list of thousands of sessions formats only the cards on screen.
struct SessionRow {
    SessionSummary session;
    mutable std::optional<QString> title;
    mutable std::optional<QString> subtitle;

    bool operator==(const SessionRow& other) const { return session == other.session; }
};

// The history list, newest first; a reload after a delete removes that row.
class SessionListModel : public TANDIQ_ROW_LIST_MODEL(SessionRow) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history holder owns its list")

public:
    enum Role { SessionIdRole = Qt::UserRole + 1, TitleRole, SubtitleRole };

    explicit SessionListModel(std::shared_ptr<const AppLocalizations> texts,
                              QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(const std::vector<SessionSummary>& sessions);

private:
    std::shared_ptr<const AppLocalizations> texts_;
};

}  // namespace tandiq
