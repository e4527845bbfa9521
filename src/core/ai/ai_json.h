#pragma once

#include <optional>
#include <string_view>

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include "core/error/format_exception.h"

// Reading the JSON that the AI writes into its replies. The AI's text is not
// trusted to be clean: prose may surround the object, values may have the
// wrong type, and every reader answers a neutral value instead of failing
// where a neutral value makes sense.
namespace tandiq {

using AiJson = nlohmann::ordered_json;

// The JSON object from the reply's first "{" to its last "}". Throws
// FormatException "No JSON in the AI reply" when there is no such span, the
// JSON reader's own message when the span does not decode, and "The AI reply
// is not a JSON object" when it decodes to something else.
AiJson aiObject(const QString& reply);

// The member `key` of an object; null when absent or when `object` is no object.
const AiJson& aiMember(const AiJson& object, std::string_view key);

// A text value, trimmed; "" for every other value.
QString aiString(const AiJson& value);

// The text elements of a list, trimmed, without the empty ones, in order;
// an empty list for every other value.
QStringList aiStrings(const AiJson& value);

// A finite number: a number as it is, otherwise the value's text form parsed
// as an integer or decimal number; none when nothing finite comes out.
std::optional<double> aiNumber(const AiJson& value);

// A list of texts stored as JSON text, read with aiStrings; no text, text that
// is not JSON and JSON that is not a list give an empty list.
QStringList decodeStrings(const std::optional<QString>& stored);

// Decodes JSON text; the JSON reader's error becomes a FormatException with
// the reader's message.
AiJson decodeJson(std::string_view text);

}  // namespace tandiq
