#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace tandiq {

// One point of an answer: an optional short lead ("Impact:") and the text
// after it (its leading space kept).
struct BulletPart {
    std::optional<QString> lead;
    QString text;
    bool operator==(const BulletPart&) const = default;
};

// One fenced code block; `language` is empty when the fence named none.
struct CodePart {
    QString language;
    QString code;
    bool operator==(const CodePart&) const = default;
};

using AnswerPart = std::variant<BulletPart, CodePart>;

// The pieces of an answer as far as it has arrived: bullets and code blocks in
// order. The cue line ("Skills: ...") is left out wherever it stands, and so
// is a first line that may still grow into one; a code block whose closing
// fence has not arrived yet shows what it holds so far.
std::vector<AnswerPart> answerParts(const QString& answer);

// At most four skill names from the answer's first line when it is a cue line.
QStringList cueSkills(const QString& answer);

// The line without "**" marks, trimmed, without one leading bullet mark.
QString cleanAnswerLine(const QString& line);

// The lead and the text of a bullet line.
BulletPart splitBulletLine(const QString& line);

}  // namespace tandiq
