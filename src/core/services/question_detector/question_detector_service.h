#pragma once

#include <QString>
#include <QStringList>

namespace tandiq {

// Decides by fixed rules, without any AI call, whether a heard line is a
// question worth an answer and whether a new line continues the pending one.
class QuestionDetectorService {
public:
    // More than two words, and a "?" or a sentence that begins (after filler
    // words) with a question starter or a task such as "write a".
    bool isQuestion(const QString& text) const;

    // Whether `text` continues `previous`: a gap of 0 to 3 seconds, a
    // non-blank new line, and a pending line of fewer than 150 words.
    bool continues(const QString& text, const QString& previous, double gapSeconds) const;

    // Whether the cleaned words of a sentence ask for a task.
    static bool isTask(const QStringList& words);
};

}  // namespace tandiq
