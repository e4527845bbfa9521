#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <vector>

#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

// The rolling transcript as a list for the screen, oldest first. A new state's
// lines are applied row by row: a heard line appends one row, a merged line
// changes the last row, the oldest lines beyond the limit are removed from the
// top; the model is never reset.
class TranscriptLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The live holder's object owns it")

public:
    enum Role { TextRole = Qt::UserRole + 1, SpeakerRole, LineRole };

    explicit TranscriptLinesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(const std::vector<TranscriptLine>& lines);

private:
    // How many rows leave the top so that the rest, but for a changed last
    // one, lines up with the start of `lines`.
    std::size_t droppedFromTop(const std::vector<TranscriptLine>& lines) const;

    std::vector<TranscriptLine> lines_;
};

}  // namespace tandiq
