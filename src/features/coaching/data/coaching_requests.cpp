/*
 * Writes the JSON contexts of the two coaching requests and keeps them within their limits. Key
 * order follows insertion because the ordered JSON type is used.
 */
#include "features/coaching/data/coaching_requests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tandiq {

namespace {

// Spare room left when a single answer is cut, for the characters that JSON
// escapes may add.
constexpr int kCutSpare = 16;

using Json = nlohmann::ordered_json;

QString jsonText(const Json& value) {
    return QString::fromStdString(value.dump());
}

QString answerContext(const QString& profile, const std::vector<AnswerPair>& items) {
    Json list = Json::array();
    for (const AnswerPair& item : items) {
        list.push_back(
            Json{{"question", item.question.toStdString()}, {"answer", item.spoken.toStdString()}});
    }
    return jsonText(Json{{"profile", profile.toStdString()}, {"items", std::move(list)}});
}

}  // namespace

QString coachAnswerContext(const QString& profile, const std::vector<AnswerPair>& items) {
    const QString text = answerContext(profile, items);
    if (text.size() <= kMaxReviewContext || items.size() != 1) {
        return text;
    }
    const qsizetype overflow = text.size() - kMaxReviewContext;
    AnswerPair cut = items.front();
    // With a text of 12000 units the overflow is 200, so the answer loses 216. Each unit removed
    // shortens the JSON by at least one, so escapes only make the cut larger than needed. An
    // answer shorter than the cut becomes empty.
    cut.spoken = cut.spoken.left(std::max<qsizetype>(0, cut.spoken.size() - overflow - kCutSpare));
    return answerContext(profile, {cut});
}

QString coachSummaryContext(const QStringList& missed) {
    Json list = Json::array();
    // A list with fewer points than the limit is taken whole.
    for (const QString& point : missed.mid(0, kMaxSummaryPoints)) {
        list.push_back(point.toStdString());
    }
    return jsonText(Json{{"missed", std::move(list)}});
}

}  // namespace tandiq
