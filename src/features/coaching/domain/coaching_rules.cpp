/*
 * Decides by time and wording which spoken lines belong to which question and which are echoes of
 * the interviewer, and averages the scores. dropEcho runs before lines are stored, and pairAnswers
 * later works on those that remain. Both compare epoch milliseconds and sort what they need
 * sorted, so callers may pass records in any order. Nothing is kept between calls.
 */
#include "features/coaching/domain/coaching_rules.h"

#include <QHash>
#include <algorithm>

namespace tandiq {

namespace {

// A line that starts up to 3 seconds before a question's time still counts as its answer.
constexpr qint64 kAnswerLeadMs = 3000;
// The echo window is wider after the line than before it, so interviewer lines timed somewhat
// later than the echo are still compared.
constexpr qint64 kEchoBeforeMs = 2000;
constexpr qint64 kEchoAfterMs = 5000;
// A line is an echo when at least 6 in 10 of its words were the interviewer's.
constexpr int kEchoShareTenths = 6;

// The words of a text: runs of a-z, 0-9 and the apostrophe in its
// lower-cased form.
QStringList wordsOf(const QString& text) {
    const QString lower = text.toLower();
    QStringList words;
    qsizetype begin = -1;
    // The loop runs one step past the end with a blank, which closes a word that reaches the end
    // of the text. "It's 3.5" gives "it's", "3" and "5"; an accented letter splits a word.
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        const char16_t c = i < lower.size() ? lower.at(i).unicode() : u' ';
        const bool inWord = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'\'';
        if (inWord && begin < 0) {
            begin = i;
        } else if (!inWord && begin >= 0) {
            words.push_back(lower.sliced(begin, i - begin));
            begin = -1;
        }
    }
    return words;
}

// The text's whitespace-separated pieces joined by one blank; more than 250
// of them keep the first 250 and " ..." follows.
QString capWords(const QString& text) {
    QStringList pieces;
    qsizetype begin = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (!space && begin < 0) {
            begin = i;
        } else if (space && begin >= 0) {
            pieces.push_back(text.sliced(begin, i - begin));
            begin = -1;
        }
    }
    // Exactly 250 pieces pass unshortened; with 251 the last one is replaced by the mark.
    if (pieces.size() > kMaxAnswerWords) {
        return pieces.first(kMaxAnswerWords).join(u' ') + QStringLiteral(" ...");
    }
    return pieces.join(u' ');
}

}  // namespace

std::vector<AnswerPair> pairAnswers(std::vector<AskedQuestion> questions,
                                    std::vector<SpokenLine> spoken) {
    // Times are read once: a date-time's conversion to epoch time is not free.
    struct Timed {
        qint64 ms;
        std::size_t index;
    };
    const auto byTime = [](const Timed& a, const Timed& b) { return a.ms < b.ms; };
    std::vector<Timed> asked;
    asked.reserve(questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        asked.push_back(Timed{questions[i].askedAt.toMSecsSinceEpoch(), i});
    }
    std::stable_sort(asked.begin(), asked.end(), byTime);
    std::vector<Timed> kept;
    for (const Timed& question : asked) {
        // Only neighbours in time are compared, and the first asking keeps its time, so the window
        // opens there. A, A, B, A becomes A, B, A: a question asked again later gets its own
        // answer.
        if (!kept.empty() && questions[kept.back().index].question.trimmed() ==
                                 questions[question.index].question.trimmed()) {
            continue;
        }
        kept.push_back(question);
    }
    std::vector<Timed> lines;
    lines.reserve(spoken.size());
    for (std::size_t i = 0; i < spoken.size(); ++i) {
        lines.push_back(Timed{spoken[i].start.toMSecsSinceEpoch(), i});
    }
    std::stable_sort(lines.begin(), lines.end(), byTime);

    std::vector<AnswerPair> pairs;
    pairs.reserve(kept.size());
    // One cursor serves all windows and only moves forward. Each window closes where the next
    // opens, so no line lands in two answers.
    auto line = lines.cbegin();
    for (std::size_t j = 0; j < kept.size(); ++j) {
        // Questions at 10 s and 40 s give windows from 7 s up to 37 s and from 37 s on. A line
        // starting at exactly 37 s goes to the second, and one at 5 s to neither. Two different
        // questions with the same time leave the first with an empty window.
        const qint64 opens = kept[j].ms - kAnswerLeadMs;
        const std::optional<qint64> closes =
            j + 1 < kept.size() ? std::optional<qint64>(kept[j + 1].ms - kAnswerLeadMs)
                                : std::nullopt;
        while (line != lines.cend() && line->ms < opens) {
            ++line;  // before this window: an earlier question's, or nobody's
        }
        QStringList texts;
        for (; line != lines.cend() && (!closes || line->ms < *closes); ++line) {
            texts.push_back(spoken[line->index].text.trimmed());
        }
        // A question without lines still gets a pair with an empty answer, so each kept question
        // holds its position in the list.
        pairs.push_back(AnswerPair{questions[kept[j].index].question, capWords(texts.join(u' '))});
    }
    return pairs;
}

std::vector<SpokenLine> dropEcho(const std::vector<SpokenLine>& lines,
                                 const std::vector<InterviewerLine>& interviewer) {
    // Words are numbered once; a window's words are marked with the number
    // of the line being checked, so no set is built per line.
    QHash<QString, int> numbers;
    struct Heard {
        qint64 at;
        std::vector<int> words;
    };
    std::vector<Heard> heard;
    heard.reserve(interviewer.size());
    for (const InterviewerLine& said : interviewer) {
        Heard entry{said.at.toMSecsSinceEpoch(), {}};
        for (const QString& word : wordsOf(said.text)) {
            // Only a new word is numbered: one heard before keeps its number
            // (QHash::emplace would overwrite it).
            auto number = numbers.find(word);
            // The size is read before the insert, so numbers run from 0 without gaps and can index
            // markedBy.
            if (number == numbers.end()) {
                number = numbers.insert(word, static_cast<int>(numbers.size()));
            }
            entry.words.push_back(*number);
        }
        heard.push_back(std::move(entry));
    }
    // The binary search for the window's start and the stop at its end both depend on this order.
    std::stable_sort(heard.begin(), heard.end(),
                     [](const Heard& a, const Heard& b) { return a.at < b.at; });

    std::vector<SpokenLine> kept;
    // Marks start at 1 for the first line checked, so 0 means a word not yet marked. Raising the
    // mark for each line makes older marks stale without clearing the vector.
    std::vector<std::size_t> markedBy(numbers.size(), 0);
    std::size_t mark = 0;
    for (const SpokenLine& line : lines) {
        const QStringList words = wordsOf(line.text);
        // A line without a countable word, such as "...", is dropped regardless of what the
        // interviewer said.
        if (words.isEmpty()) {
            continue;
        }
        ++mark;
        bool anyHeard = false;
        // A line from 10 s to 12 s is compared with what the interviewer said from 8 s to 17 s,
        // both ends included.
        const qint64 from = line.start.toMSecsSinceEpoch() - kEchoBeforeMs;
        const qint64 to = line.end.toMSecsSinceEpoch() + kEchoAfterMs;
        auto said = std::lower_bound(heard.cbegin(), heard.cend(), from,
                                     [](const Heard& h, qint64 at) { return h.at < at; });
        for (; said != heard.cend() && said->at <= to; ++said) {
            for (const int word : said->words) {
                markedBy[word] = mark;
                anyHeard = true;
            }
        }
        // With no interviewer words in the window there is nothing to echo, so the line is kept
        // without counting.
        if (!anyHeard) {
            kept.push_back(line);
            continue;
        }
        qsizetype shared = 0;
        // Each occurrence counts, so a repeated word adds to both the shared count and the total.
        // Word order plays no part.
        for (const QString& word : words) {
            const auto number = numbers.constFind(word);
            if (number != numbers.cend() && markedBy[*number] == mark) {
                ++shared;
            }
        }
        // Whole numbers keep the limit exact. Of 10 words, 6 shared give 60 against 60 and the
        // line is dropped; 5 give 50 and it is kept. Of 3 words, 2 shared are enough to drop it.
        if (shared * 10 < words.size() * kEchoShareTenths) {
            kept.push_back(line);
        }
    }
    return kept;
}

// Answers without a score are left out of the average and do not count as 0: 8, none and 5 give
// 6.5. With no scores at all there is no result, which also avoids dividing by zero.
std::optional<double> sessionScore(const std::vector<std::optional<int>>& scores) {
    double sum = 0;
    int count = 0;
    for (const std::optional<int>& score : scores) {
        if (score) {
            sum += *score;
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return sum / count;
}

}  // namespace tandiq
