/*
 * Answers the text role and the display role with the same string, and leaves storing and
 * comparing rows to the base model.
 */
#include "core/ui/text_list_model.h"

namespace tandiq {

QVariant TextListModel::data(const QModelIndex& index, int role) const {
    const QString* text = rowAt(index);
    if (!text || (role != TextRole && role != Qt::DisplayRole)) {
        return {};
    }
    return *text;
}

QHash<int, QByteArray> TextListModel::roleNames() const {
    return {{TextRole, "text"}};
}

void TextListModel::setTexts(const QStringList& texts) {
    applyByPosition({texts.begin(), texts.end()});
}

}  // namespace tandiq
