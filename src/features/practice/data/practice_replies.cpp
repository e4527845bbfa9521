/*
 * Reads the JSON the AI sends back for practice and writes the one form that is stored, the
 * report. The parsers first demand a JSON object and then read it leniently: a missing or unusable
 * number falls back to a default, and list entries that are not objects are dropped. parseReport
 * and reportToJson work as a pair, since the stored text is later read by the parser that read the
 * reply, so a key changed in one must change in the other. normalizeWeakPoint gives the text by
 * which weak points are matched.
 */
#include "features/practice/data/practice_replies.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/ai/ai_json.h"
#include "core/error/format_exception.h"
#include "core/services/llm/llm_service.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "features/practice/data/json_texts.h"

namespace tandiq {

namespace {

using nlohmann::ordered_json;

// A number rounded half away from zero and kept within [low, high]; `missing`
// when the value is absent or not numeric.
int roundedWithin(const AiJson& value, int missing, int low, int high) {
    const std::optional<double> number = aiNumber(value);
    if (!number) {
        return missing;
    }
    // Clamping happens while the value is still a double, so a huge number cannot overflow the
    // cast to int. With the range 1 to 5, 3.5 gives 4 and 40 gives 5.
    return static_cast<int>(std::clamp(std::round(*number), double(low), double(high)));
}

double numberOr(const AiJson& value, double missing) {
    return aiNumber(value).value_or(missing);
}

// A JSON number that is written with a decimal part even when whole.
ordered_json average(double value) {
    // The value has to reach the JSON library as a double: it prints a floating-point 7 as 7.0 but
    // an integer as 7.
    return ordered_json(static_cast<double>(value));
}

}  // namespace

QuestionReply parseQuestion(const QString& reply) {
    const AiJson object = aiObject(reply);
    QuestionReply parsed;
    parsed.question = aiString(aiMember(object, "question"));
    // The question text is the one field without a fallback; throwing here stops doNextQuestion
    // before it inserts a row.
    if (parsed.question.isEmpty()) {
        throw FormatException(QStringLiteral("The AI sent no question"));
    }
    parsed.level = roundedWithin(aiMember(object, "level"), 1, 1, 5);
    parsed.skill = aiString(aiMember(object, "skill"));
    return parsed;
}

AnswerFeedback parseFeedback(const QString& reply) {
    const AiJson object = aiObject(reply);
    AnswerFeedback feedback;
    // A reply without a numeric score counts as 0, not as an error, so the answer still ends up
    // scored.
    feedback.score = roundedWithin(aiMember(object, "score"), 0, 0, 10);
    feedback.good = aiStrings(aiMember(object, "good"));
    feedback.missed = aiStrings(aiMember(object, "missed"));
    const QString weakPoint = aiString(aiMember(object, "weakPoint"));
    // An empty text leaves the optional unset, so storeScore can take a set value as a weak point
    // that was named.
    if (!weakPoint.isEmpty()) {
        feedback.weakPoint = weakPoint;
    }
    return feedback;
}

DailyReport parseReport(const QString& text) {
    const AiJson object = aiObject(text);
    DailyReport report;
    report.summary = aiString(aiMember(object, "summary"));
    const AiJson& perSkill = aiMember(object, "perSkill");
    if (perSkill.is_array()) {
        for (const AiJson& entry : perSkill) {
            if (entry.is_object()) {
                report.perSkill.push_back(SkillScore{aiString(aiMember(entry, "skill")),
                                                     numberOr(aiMember(entry, "avg"), 0),
                                                     aiString(aiMember(entry, "note"))});
            }
        }
    }
    report.weakPoints = aiStrings(aiMember(object, "weakPoints"));
    report.prepareTomorrow = aiStrings(aiMember(object, "prepareTomorrow"));
    report.levelUpRecommendations = aiStrings(aiMember(object, "levelUpRecommendations"));
    report.levelUps = aiStrings(aiMember(object, "levelUps"));
    const AiJson& progress = aiMember(object, "keySkillsProgress");
    if (progress.is_array()) {
        for (const AiJson& entry : progress) {
            if (entry.is_object()) {
                // The level is cut toward zero, not rounded, so 3.9 becomes 3, and it is not held
                // to 1 to 5 as a question's level is. The wide clamp only keeps the value inside
                // what an int can hold.
                const double level = std::clamp(numberOr(aiMember(entry, "level"), 1), -1e9, 1e9);
                report.keySkillsProgress.push_back(KeySkillProgress{
                    aiString(aiMember(entry, "skill")), numberOr(aiMember(entry, "avg"), 0),
                    static_cast<int>(std::trunc(level))});
            }
        }
    }
    return report;
}

QString reportToJson(const DailyReport& report) {
    ordered_json perSkill = ordered_json::array();
    for (const SkillScore& score : report.perSkill) {
        perSkill.push_back(ordered_json{{"skill", score.skill.toStdString()},
                                        {"avg", average(score.avg)},
                                        {"note", score.note.toStdString()}});
    }
    ordered_json progress = ordered_json::array();
    for (const KeySkillProgress& entry : report.keySkillsProgress) {
        progress.push_back(ordered_json{{"skill", entry.skill.toStdString()},
                                        {"avg", average(entry.avg)},
                                        {"level", entry.level}});
    }
    // An ordered object writes its keys in the order they are assigned, so moving these lines
    // changes the stored text.
    ordered_json object = ordered_json::object();
    object["summary"] = report.summary.toStdString();
    object["perSkill"] = std::move(perSkill);
    object["weakPoints"] = jsonTexts(report.weakPoints);
    object["prepareTomorrow"] = jsonTexts(report.prepareTomorrow);
    object["levelUpRecommendations"] = jsonTexts(report.levelUpRecommendations);
    object["levelUps"] = jsonTexts(report.levelUps);
    object["keySkillsProgress"] = std::move(progress);
    return QString::fromStdString(object.dump());
}

QString normalizeWeakPoint(const QString& text) {
    QString normalized;
    bool gap = false;
    for (const QChar c : text.toLower()) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            // A gap is written only when another kept character follows, and not before the first
            // one. That trims both ends and folds runs without a second pass: "  SQL: joins!"
            // becomes "sql joins".
            if (gap && !normalized.isEmpty()) {
                normalized.append(QLatin1Char(' '));
            }
            gap = false;
            normalized.append(c);
        } else {
            gap = true;
        }
    }
    return normalized;
}

}  // namespace tandiq
