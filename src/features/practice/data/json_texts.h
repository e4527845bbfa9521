#pragma once

#include <QStringList>
#include <nlohmann/json.hpp>

namespace tandiq {

// Texts as a JSON array, in order.
inline nlohmann::ordered_json jsonTexts(const QStringList& texts) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& text : texts) {
        list.push_back(text.toStdString());
    }
    return list;
}

}  // namespace tandiq
