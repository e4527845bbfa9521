/*
 * Writes the interview prep as JSON text and reads it back. Reading is lenient about what is
 * absent and strict about types: a missing or null field keeps its default, while a value of the
 * wrong type makes the JSON library throw. The round is the exception, as no value of it throws.
 */
#include "features/live_assist/data/prep_document.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tandiq {

namespace {

using nlohmann::ordered_json;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// A null counts as missing. Any other value must be a string: a number such as 5 throws from get.
QString textOr(const ordered_json& object, const char* key, const QString& fallback) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return fallback;
    }
    return QString::fromStdString(found->get<std::string>());
}

}  // namespace

QString encodePrep(const InterviewPrep& prep) {
    // The ordered kind keeps keys as they are inserted, so the order of the lines below is the
    // order in the stored text.
    ordered_json document = ordered_json::object();
    document["company"] = utf8(prep.company);
    document["role"] = utf8(prep.role);
    document["round"] = utf8(roundName(prep.round));
    document["jobDescription"] = utf8(prep.jobDescription);
    // A default-made value is JSON null, so the key is written even without a file, and decodePrep
    // reads it back as none.
    document["jobDescriptionFile"] =
        prep.jobDescriptionFile ? ordered_json(utf8(*prep.jobDescriptionFile)) : ordered_json();
    document["noJobDescription"] = prep.noJobDescription;
    return QString::fromStdString(document.dump());
}

InterviewPrep decodePrep(const QString& content) {
    const ordered_json document = ordered_json::parse(content.toStdString());
    // Text such as [] is valid JSON and parses without an error, so the shape needs a check of its
    // own.
    if (!document.is_object()) {
        throw std::invalid_argument("The prep document is not a JSON object");
    }
    InterviewPrep prep;
    prep.company = textOr(document, "company", QString());
    prep.role = textOr(document, "role", QString());
    prep.jobDescription = textOr(document, "jobDescription", QString());
    const auto round = document.find("round");
    // A round that is absent or not a string leaves the default of a new prep.
    if (round != document.end() && round->is_string()) {
        prep.round = roundOfName(QString::fromStdString(round->get<std::string>()))
                         .value_or(InterviewRound::technical);
    }
    const auto file = document.find("jobDescriptionFile");
    if (file != document.end() && !file->is_null()) {
        prep.jobDescriptionFile = QString::fromStdString(file->get<std::string>());
    }
    const auto none = document.find("noJobDescription");
    if (none != document.end() && !none->is_null()) {
        prep.noJobDescription = none->get<bool>();
    }
    prep.useVoiceProfile = true;
    return prep;
}

}  // namespace tandiq
