/*
 * Keeps the list's rows in step with successive snapshots of the transcript, telling attached
 * views of each change. apply works out how many old rows have scrolled off, then removes, updates
 * and appends in that order, so that each step can rely on lines_ already matching the start of
 * the new snapshot.
 */
#include "features/live_assist/presentation/transcript_lines_model.h"

#include <algorithm>

namespace tandiq {

TranscriptLinesModel::TranscriptLinesModel(QObject* parent) : QAbstractListModel(parent) {}

int TranscriptLinesModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, being a row, has no children.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant TranscriptLinesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TranscriptLine& line = lines_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case TextRole:
            return line.text;
        case SpeakerRole:
            return line.speaker ? speakerName(*line.speaker) : QString();
        case LineRole:
            return line.toString();
        default:
            return {};
    }
}

QHash<int, QByteArray> TranscriptLinesModel::roleNames() const {
    return {{TextRole, "text"}, {SpeakerRole, "speaker"}, {LineRole, "line"}};
}

std::size_t TranscriptLinesModel::droppedFromTop(const std::vector<TranscriptLine>& lines) const {
    // The smallest drop that fits wins, keeping as many rows as possible. From A, B, C to B, C, D,
    // dropping 0 fails because A differs from B; dropping 1 compares only B and fits, C being the
    // last row.
    for (std::size_t dropped = 0; dropped < lines_.size(); ++dropped) {
        const std::size_t overlap = lines_.size() - dropped;
        if (overlap > lines.size()) {
            continue;
        }
        if (std::equal(lines_.begin() + static_cast<std::ptrdiff_t>(dropped), lines_.end() - 1,
                       lines.begin())) {
            return dropped;
        }
    }
    return lines_.size();
}

void TranscriptLinesModel::apply(const std::vector<TranscriptLine>& lines) {
    if (lines == lines_) {
        return;
    }
    const std::size_t dropped = droppedFromTop(lines);
    if (dropped > 0) {
        beginRemoveRows({}, 0, static_cast<int>(dropped) - 1);
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(dropped));
        endRemoveRows();
    }
    // After the removal, lines_ is no longer than lines, so this index exists; an empty lines has
    // emptied lines_ too.
    if (!lines_.empty() && !(lines_.back() == lines[lines_.size() - 1])) {
        lines_.back() = lines[lines_.size() - 1];
        const int last = static_cast<int>(lines_.size()) - 1;
        Q_EMIT dataChanged(index(last), index(last));
    }
    if (lines.size() > lines_.size()) {
        beginInsertRows({}, static_cast<int>(lines_.size()), static_cast<int>(lines.size()) - 1);
        lines_.insert(lines_.end(), lines.begin() + static_cast<std::ptrdiff_t>(lines_.size()),
                      lines.end());
        endInsertRows();
    }
}

}  // namespace tandiq
