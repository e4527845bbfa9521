/*
 * Classifies transcribed lines with word lists and simple limits, keeping no state between calls.
 * isQuestion first applies a length limit and looks for a question mark, then cuts the line into
 * sentences, cleans each one and matches its opening words against the starters and the task
 * verbs. continues is independent of that and looks only at the pause, at whether the new line is
 * blank and at the length of the pending one. The lists hold lower-case English words, so text
 * must pass through cleanWords before it is compared with them.
 */
#include "core/services/question_detector/question_detector_service.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringView>
#include <cmath>

namespace tandiq {
namespace {

// Dropped only at the start of a sentence, where they would hide the starter: "okay so explain it"
// is matched as "explain it".
const QSet<QString>& fillers() {
    static const QSet<QString> words{
        QStringLiteral("okay"), QStringLiteral("ok"),      QStringLiteral("so"),
        QStringLiteral("and"),  QStringLiteral("alright"), QStringLiteral("right"),
        QStringLiteral("um"),   QStringLiteral("uh"),      QStringLiteral("well"),
        QStringLiteral("now"),  QStringLiteral("next"),    QStringLiteral("great"),
        QStringLiteral("good"), QStringLiteral("fine"),    QStringLiteral("cool"),
        QStringLiteral("yeah"), QStringLiteral("yes"),     QStringLiteral("sure"),
    };
    return words;
}

// Entries must be in the form cleanWords produces: lower case, single spaces, no punctuation but
// the straight apostrophe. Anything else would never match.
const QStringList& starters() {
    static const QStringList phrases{
        QStringLiteral("what"),
        QStringLiteral("why"),
        QStringLiteral("how"),
        QStringLiteral("when"),
        QStringLiteral("where"),
        QStringLiteral("which"),
        QStringLiteral("who"),
        QStringLiteral("whom"),
        QStringLiteral("whose"),
        QStringLiteral("can you"),
        QStringLiteral("could you"),
        QStringLiteral("would you"),
        QStringLiteral("will you"),
        QStringLiteral("do you"),
        QStringLiteral("did you"),
        QStringLiteral("have you"),
        QStringLiteral("are you"),
        QStringLiteral("is there"),
        QStringLiteral("is it"),
        QStringLiteral("tell me"),
        QStringLiteral("explain"),
        QStringLiteral("describe"),
        QStringLiteral("walk me through"),
        QStringLiteral("give me"),
        QStringLiteral("talk about"),
        QStringLiteral("share"),
        QStringLiteral("what's"),
        QStringLiteral("how's"),
        QStringLiteral("let's talk about"),
        QStringLiteral("let's discuss"),
        QStringLiteral("i want to know"),
        QStringLiteral("i would like to know"),
        QStringLiteral("i'd like to know"),
        QStringLiteral("what about"),
        QStringLiteral("how about"),
        QStringLiteral("any idea"),
        QStringLiteral("do you know"),
        QStringLiteral("have you ever"),
        QStringLiteral("difference between"),
    };
    return phrases;
}

// The words that must follow a task verb for it to count as a request; an unknown verb gets an
// empty list and so never matches.
QStringList secondWords(const QString& verb) {
    static const QStringList articles{QStringLiteral("a"),   QStringLiteral("an"),
                                      QStringLiteral("the"), QStringLiteral("some"),
                                      QStringLiteral("one"), QStringLiteral("your"),
                                      QStringLiteral("me")};
    if (verb == u"write" || verb == u"implement" || verb == u"design") {
        return articles;
    }
    if (verb == u"define") {
        return articles + QStringList{QStringLiteral("what")};
    }
    if (verb == u"discuss") {
        return articles +
               QStringList{QStringLiteral("how"), QStringLiteral("what"), QStringLiteral("why")};
    }
    if (verb == u"elaborate") {
        return {QStringLiteral("on"), QStringLiteral("more"), QStringLiteral("about")};
    }
    if (verb == u"suppose" || verb == u"imagine") {
        return articles + QStringList{QStringLiteral("you"),   QStringLiteral("we"),
                                      QStringLiteral("there"), QStringLiteral("this"),
                                      QStringLiteral("that"),  QStringLiteral("it"),
                                      QStringLiteral("i")};
    }
    return {};
}

int wordCount(const QString& text) {
    // Unicode's white space, as trimmed() takes it: a no-break space
    // separates words too.
    static const QRegularExpression spaces(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = text.trimmed();
    // Splitting "" gives one (empty) word, as a split of an empty text does.
    return static_cast<int>(trimmed.split(spaces).size());
}

// The sentence in lower case, with everything but a-z, the straight
// apostrophe and the space turned into spaces, without leading filler words.
QStringList cleanWords(QStringView sentence) {
    QString lower = sentence.toString().toLower();
    // Digits and letters outside a-z become gaps too, so a sentence in another script leaves no
    // words and can count as a question only through its "?".
    for (QChar& c : lower) {
        if (!((c >= u'a' && c <= u'z') || c == u'\'' || c == u' ')) {
            c = u' ';
        }
    }
    QStringList words = lower.split(u' ', Qt::SkipEmptyParts);
    qsizetype first = 0;
    while (first < words.size() && fillers().contains(words[first])) {
        ++first;
    }
    return words.mid(first);
}

bool startsWithStarter(const QString& cleaned) {
    for (const QString& phrase : starters()) {
        // The phrase must end at a word boundary: "what" matches "what is it" but not "whatever
        // works". That is also why "what's" needs an entry of its own.
        if (cleaned == phrase || (cleaned.startsWith(phrase) && cleaned.size() > phrase.size() &&
                                  cleaned[phrase.size()] == u' ')) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Expects words already cleaned by cleanWords. "write a parser" is a task, "write quickly" is not,
// and a single word never is.
bool QuestionDetectorService::isTask(const QStringList& words) {
    if (words.size() < 2) {
        return false;
    }
    const QString& first = words[0];
    if (first == u"compare" || first == u"differentiate") {
        static const QSet<QString> links{QStringLiteral("and"), QStringLiteral("with"),
                                         QStringLiteral("vs"), QStringLiteral("versus"),
                                         QStringLiteral("from")};
        // Starts at the third word so that something stands between the verb and the link:
        // "compare lists and sets" matches at "and".
        for (qsizetype i = 2; i < words.size(); ++i) {
            if (links.contains(words[i])) {
                return true;
            }
        }
        return false;
    }
    return secondWords(first).contains(words[1]);
}

bool QuestionDetectorService::isQuestion(const QString& text) const {
    const QString trimmed = text.trimmed();
    // Comes before the question mark test, so a short "Really?" is not a question.
    if (wordCount(trimmed) <= 2) {
        return false;
    }
    if (trimmed.contains(u'?')) {
        return true;
    }
    qsizetype start = 0;
    // Runs once more when `start` equals the size, as after a closing full stop; that empty
    // sentence has no words and matches nothing.
    while (start <= trimmed.size()) {
        qsizetype end = start;
        // Only "." and "!" need to end a sentence, because a text with "?" has already returned.
        // In "So. Tell me about Qt", the first part is all filler and the second matches "tell
        // me".
        while (end < trimmed.size() && trimmed[end] != u'.' && trimmed[end] != u'!') {
            ++end;
        }
        const QStringList words = cleanWords(QStringView(trimmed).mid(start, end - start));
        if (startsWithStarter(words.join(u' ')) || isTask(words)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool QuestionDetectorService::continues(const QString& text, const QString& previous,
                                        double gapSeconds) const {
    // NaN needs its own test, since every comparison with it is false and it would pass both
    // limits. A gap of exactly 3 is still accepted.
    if (std::isnan(gapSeconds) || gapSeconds < 0 || gapSeconds > 3) {
        return false;
    }
    if (text.trimmed().isEmpty()) {
        return false;
    }
    // Bounds how far a pending line can grow: at 149 words it still accepts a continuation, at 150
    // it does not. An empty pending line counts as one word and passes.
    return wordCount(previous) < 150;
}

}  // namespace tandiq
