/*
 * Splits a possibly unfinished answer into bullets and code blocks, and reads the skill names from
 * its cue line. The text is parsed from the start each time and no state is kept between calls, so
 * a growing answer can be passed in again after each piece. Both entry points clean a line the
 * same way before they look for the cue.
 */
#include "features/live_assist/presentation/answer_parts.h"

#include <QRegularExpression>
#include <algorithm>

namespace tandiq {
namespace {

// Must stay lower case: it is compared with lower-cased lines.
const QString kCueLine = QStringLiteral("skills:");
constexpr int kMaxCueSkills = 4;
constexpr int kMaxLeadLength = 40;
constexpr int kMaxLeadSpaces = 4;

// Matches only a line that holds nothing but the fence and an optional language: "```cpp" captures
// "cpp", a bare "```" captures an empty string.
const QRegularExpression& fence() {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*```\\s*([A-Za-z0-9_#+.\\-]*)\\s*$"));
    return pattern;
}

const QRegularExpression& bulletMark() {
    static const QRegularExpression pattern(QStringLiteral("^[-\u2022*]\\s*"));
    return pattern;
}

QString withoutTrailingWhitespace(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    text.truncate(end);
    return text;
}

// The code block being read: its language and the lines so far.
struct OpenBlock {
    QString language;
    QStringList lines;
};

// Does nothing without an open block, and drops one whose lines are all blank. Trailing whitespace
// goes, but the indentation of the first line stays.
void closeBlock(std::optional<OpenBlock>& block, std::vector<AnswerPart>& parts) {
    if (!block) {
        return;
    }
    const bool blank = std::all_of(block->lines.cbegin(), block->lines.cend(),
                                   [](const QString& line) { return line.trimmed().isEmpty(); });
    if (!blank) {
        parts.emplace_back(
            CodePart{block->language, withoutTrailingWhitespace(block->lines.join(QChar('\n')))});
    }
    block.reset();
}

}  // namespace

// The order matters: "**" goes first so that bold text at the start is not taken for an asterisk
// bullet, and trimming brings the mark to the front where the pattern is anchored. "  -
// **Impact:** less cost" becomes "Impact: less cost".
QString cleanAnswerLine(const QString& line) {
    QString cleaned = line;
    cleaned.remove(QStringLiteral("**"));
    cleaned = cleaned.trimmed();
    cleaned.remove(bulletMark());
    return cleaned;
}

// "Impact: faster builds" has its colon at 6 and splits into "Impact:" and " faster builds". A
// colon at the very start, past position 40 or after more than four spaces leaves the whole line
// as text.
BulletPart splitBulletLine(const QString& line) {
    const qsizetype colon = line.indexOf(QChar(':'));
    if (colon >= 1 && colon <= kMaxLeadLength &&
        line.left(colon).count(QChar(' ')) <= kMaxLeadSpaces) {
        return BulletPart{line.left(colon + 1), line.mid(colon + 1)};
    }
    return BulletPart{std::nullopt, line};
}

std::vector<AnswerPart> answerParts(const QString& answer) {
    std::vector<AnswerPart> parts;
    std::optional<OpenBlock> block;
    bool firstLine = true;
    for (const QString& line : answer.split(QChar('\n'))) {
        const QRegularExpressionMatch fenceMatch = fence().match(line);
        if (fenceMatch.hasMatch()) {
            if (block) {
                closeBlock(block, parts);
            } else {
                block = OpenBlock{fenceMatch.captured(1), {}};
            }
            continue;
        }
        if (block) {
            block->lines.append(line);
            continue;
        }
        const QString cleaned = cleanAnswerLine(line);
        if (cleaned.isEmpty()) {
            continue;
        }
        const QString lower = cleaned.toLower();
        const bool cueLine = lower.startsWith(kCueLine);
        // While the first line is only "Ski", it is a prefix of the cue and stays hidden; if it
        // grows into "Skim the logs", it appears as a bullet.
        const bool cueLineStillArriving = firstLine && kCueLine.startsWith(lower);
        firstLine = false;
        if (!cueLine && !cueLineStillArriving) {
            parts.emplace_back(splitBulletLine(cleaned));
        }
    }
    closeBlock(block, parts);
    return parts;
}

QStringList cueSkills(const QString& answer) {
    QString text = answer;
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace()) {
        ++start;
    }
    text = text.mid(start);
    // Without a newline indexOf gives -1, and left(-1) returns the whole text, so a cue line still
    // arriving is read too.
    const QString first = cleanAnswerLine(text.left(text.indexOf(QChar('\n'))));
    if (!first.toLower().startsWith(kCueLine)) {
        return {};
    }
    QStringList skills;
    // "Skills: Qt, , none, SQL" gives "Qt" and "SQL": empty pieces and "none" do not count towards
    // the limit.
    for (const QString& piece : first.mid(kCueLine.size()).split(QChar(','))) {
        const QString skill = piece.trimmed();
        if (skill.isEmpty() || skill.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        skills.append(skill);
        if (skills.size() == kMaxCueSkills) {
            break;
        }
    }
    return skills;
}

}  // namespace tandiq
