/*
 * Builds the JSON texts that go with the AI requests for a new question, for scoring an answer and
 * for the day's report. Each function copies its input into an ordered_json object, which keeps
 * keys in insertion order, and returns it as compact text. Nothing is stored between calls, and
 * the order of the assignments is the order of the keys in the output.
 */
#include "features/practice/data/practice_contexts.h"

#include <nlohmann/json.hpp>

#include "features/practice/data/json_texts.h"

namespace tandiq {

namespace {

using nlohmann::ordered_json;

// A skill with no stored level counts as level 1, the same default that the finish and home code
// use.
int levelIn(const std::map<QString, int>& levels, const QString& skill) {
    const auto it = levels.find(skill);
    return it == levels.end() ? 1 : it->second;
}

// A pick is either a new topic or a revisit. Only a revisit carries the "weakPoint" key, so its
// presence tells the two apart in the JSON; std::get would throw if the pick held anything else.
ordered_json targetOf(const MixPick& pick) {
    if (const auto* topic = std::get_if<NewTopic>(&pick)) {
        return ordered_json{{"skill", topic->skill.toStdString()}, {"level", topic->level}};
    }
    const auto& revisit = std::get<Revisit>(pick);
    return ordered_json{{"skill", revisit.weakPoint.skill.toStdString()},
                        {"level", revisit.level},
                        {"weakPoint", revisit.weakPoint.description.toStdString()}};
}

}  // namespace

const std::array<const char*, 10> kQuestionAngles{
    "the core concept: what it is and why it matters",
    "how it works underneath",
    "a short real-world scenario",
    "compare it with a closely related concept",
    "a common mistake or pitfall",
    "a best practice and the reason for it",
    "troubleshooting: something has gone wrong",
    "when to use it and when not to",
    "a small worked example",
    "a limitation or edge case",
};

QString questionContext(const QuestionRequest& request, int angle) {
    ordered_json skills = ordered_json::array();
    for (const QString& skill : request.sessionSkills) {
        skills.push_back(
            ordered_json{{"name", skill.toStdString()}, {"level", levelIn(request.levels, skill)}});
    }
    ordered_json context = ordered_json::object();
    context["skills"] = std::move(skills);
    // Unknown experience is sent as an explicit null, so the key is present either way. Both
    // branches are wrapped in ordered_json because the conditional needs one common type.
    context["experienceYears"] =
        request.experienceYears ? ordered_json(*request.experienceYears) : ordered_json(nullptr);
    context["keySkills"] = jsonTexts(request.keySkills);
    context["target"] = targetOf(request.pick);
    context["askedToday"] = jsonTexts(request.askedToday);
    context["askedBefore"] = jsonTexts(request.askedBefore);
    // The angle is an index from 0 to 9; at() throws std::out_of_range for a larger one, and a
    // negative one becomes a huge index and throws too.
    context["angle"] = kQuestionAngles.at(static_cast<std::size_t>(angle));
    return QString::fromStdString(context.dump());
}

QString scoreContext(const PracticeQuestion& question, const QString& answer,
                     const QStringList& glossary) {
    ordered_json context = ordered_json::object();
    context["question"] = question.question.toStdString();
    context["skill"] = question.skill.toStdString();
    context["level"] = question.level;
    context["answer"] = answer.toStdString();
    // The key is left out altogether when there are no glossary terms.
    if (!glossary.empty()) {
        context["glossary"] = jsonTexts(glossary);
    }
    return QString::fromStdString(context.dump());
}

QString reportContext(const std::vector<PracticeQuestion>& scored,
                      const QStringList& openWeakPoints,
                      const std::vector<std::pair<QString, int>>& technicalLevels) {
    ordered_json items = ordered_json::array();
    for (const PracticeQuestion& question : scored) {
        // A question without an answer is sent with an empty text, and one without feedback with
        // score 0, so each item has the same four keys.
        items.push_back(ordered_json{{"skill", question.skill.toStdString()},
                                     {"question", question.question.toStdString()},
                                     {"answer", question.answer.value_or(QString()).toStdString()},
                                     {"score", question.feedback ? question.feedback->score : 0}});
    }
    // An object rather than an array: SQL at 2 and Go at 1 become {"SQL":2,"Go":1}, in the order
    // given. A repeated skill would keep its first place with its last level.
    ordered_json levels = ordered_json::object();
    for (const auto& [skill, level] : technicalLevels) {
        levels[skill.toStdString()] = level;
    }
    ordered_json context = ordered_json::object();
    context["items"] = std::move(items);
    context["openWeakPoints"] = jsonTexts(openWeakPoints);
    context["levels"] = std::move(levels);
    return QString::fromStdString(context.dump());
}

}  // namespace tandiq
