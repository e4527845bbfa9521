/*
 * Turns the AI's JSON replies into reviews and fixes. parseCoaching checks the number of reviews
 * first and then reads them one by one; a single unusable review throws, so the caller gets the
 * full list or none of it. Topics are treated more leniently, with unusable entries skipped.
 */
#include "features/coaching/domain/coaching_replies.h"

#include <algorithm>
#include <cmath>

#include "core/ai/ai_json.h"

namespace tandiq {

namespace {

constexpr double kMaxScore = 10;

// A text names a topic without category; an object names one by its "name"
// with its lower-cased "category", when it has one. Anything else is skipped.
std::vector<TopicRef> topicsOf(const AiJson& value) {
    // For example, "Joins", then an object with name "Locks" and category "SQL", then the number 5
    // give Joins without a category and Locks under "sql".
    std::vector<TopicRef> topics;
    if (!value.is_array()) {
        return topics;
    }
    for (const AiJson& element : value) {
        if (element.is_string()) {
            const QString name = aiString(element);
            if (!name.isEmpty()) {
                topics.push_back(TopicRef{std::nullopt, name});
            }
        } else if (element.is_object()) {
            const QString name = aiString(aiMember(element, "name"));
            if (name.isEmpty()) {
                continue;
            }
            const QString category = aiString(aiMember(element, "category")).toLower();
            topics.push_back(TopicRef{
                category.isEmpty() ? std::nullopt : std::optional<QString>(category), name});
        }
    }
    return topics;
}

AnswerCoaching reviewOf(const AiJson& element) {
    if (!element.is_object()) {
        throw FormatException(QStringLiteral("A review is not an object"));
    }
    // The score is the one member a review cannot do without, since the session score is built
    // from it.
    const std::optional<double> score = aiNumber(aiMember(element, "score"));
    if (!score) {
        throw FormatException(QStringLiteral("A review has no score"));
    }
    // Rounding comes before the limits: 7.5 becomes 8, 12 becomes 10 and -1 becomes 0. Limiting
    // before the cast also keeps a huge number from overflowing the int.
    return AnswerCoaching{
        .score = static_cast<int>(std::clamp(std::round(*score), 0.0, kMaxScore)),
        .good = aiStrings(aiMember(element, "good")),
        .missed = aiStrings(aiMember(element, "missed")),
        .topics = topicsOf(aiMember(element, "topics")),
        .better = aiStrings(aiMember(element, "better")),
    };
}

}  // namespace

std::vector<AnswerCoaching> parseCoaching(const QString& reply, int count) {
    // The parsed object is kept in a local because reviews may refer into it.
    const AiJson object = aiObject(reply);
    const AiJson& reviews = aiMember(object, "reviews");
    // Reviews are matched to answers by order alone, so one too few or too many would put reviews
    // on the wrong answers.
    if (!reviews.is_array() || reviews.size() != static_cast<std::size_t>(count)) {
        throw FormatException(QStringLiteral("The AI sent the wrong number of reviews"));
    }
    std::vector<AnswerCoaching> parsed;
    parsed.reserve(reviews.size());
    for (const AiJson& element : reviews) {
        parsed.push_back(reviewOf(element));
    }
    return parsed;
}

QStringList parseFixes(const QString& reply) {
    // A shorter list is returned whole, since mid stops at the end.
    return aiStrings(aiMember(aiObject(reply), "fixes")).mid(0, kMaxFixes);
}

}  // namespace tandiq
