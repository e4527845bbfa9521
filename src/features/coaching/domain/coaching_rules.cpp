#include "features/coaching/domain/coaching_rules.h"

#include <QSet>
#include <algorithm>

namespace tandiq {

namespace {

constexpr qint64 kAnswerLeadMs = 3000;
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
    if (pieces.size() > kMaxAnswerWords) {
        return pieces.first(kMaxAnswerWords).join(u' ') + QStringLiteral(" ...");
    }
    return pieces.join(u' ');
}

}  // namespace

std::vector<AnswerPair> pairAnswers(std::vector<AskedQuestion> questions,
                                    std::vector<SpokenLine> spoken) {
    std::stable_sort(
        questions.begin(), questions.end(),
        [](const AskedQuestion& a, const AskedQuestion& b) { return a.askedAt < b.askedAt; });
    std::vector<AskedQuestion> kept;
    for (AskedQuestion& question : questions) {
        if (!kept.empty() && kept.back().question.trimmed() == question.question.trimmed()) {
            continue;
        }
        kept.push_back(std::move(question));
    }
    std::stable_sort(spoken.begin(), spoken.end(),
                     [](const SpokenLine& a, const SpokenLine& b) { return a.start < b.start; });

    std::vector<AnswerPair> pairs;
    pairs.reserve(kept.size());
    auto line = spoken.cbegin();
    for (std::size_t j = 0; j < kept.size(); ++j) {
        const qint64 opens = kept[j].askedAt.toMSecsSinceEpoch() - kAnswerLeadMs;
        const std::optional<qint64> closes =
            j + 1 < kept.size()
                ? std::optional<qint64>(kept[j + 1].askedAt.toMSecsSinceEpoch() - kAnswerLeadMs)
                : std::nullopt;
        while (line != spoken.cend() && line->start.toMSecsSinceEpoch() < opens) {
            ++line;  // before this window: an earlier question's, or nobody's
        }
        QStringList texts;
        for (; line != spoken.cend() && (!closes || line->start.toMSecsSinceEpoch() < *closes);
             ++line) {
            texts.push_back(line->text.trimmed());
        }
        pairs.push_back(AnswerPair{kept[j].question, capWords(texts.join(u' '))});
    }
    return pairs;
}

std::vector<SpokenLine> dropEcho(const std::vector<SpokenLine>& lines,
                                 const std::vector<InterviewerLine>& interviewer) {
    struct Heard {
        qint64 at;
        QStringList words;
    };
    std::vector<Heard> heard;
    heard.reserve(interviewer.size());
    for (const InterviewerLine& said : interviewer) {
        heard.push_back(Heard{said.at.toMSecsSinceEpoch(), wordsOf(said.text)});
    }
    std::stable_sort(heard.begin(), heard.end(),
                     [](const Heard& a, const Heard& b) { return a.at < b.at; });

    std::vector<SpokenLine> kept;
    QSet<QString> window;
    for (const SpokenLine& line : lines) {
        const QStringList words = wordsOf(line.text);
        if (words.isEmpty()) {
            continue;
        }
        const qint64 from = line.start.toMSecsSinceEpoch() - kEchoBeforeMs;
        const qint64 to = line.end.toMSecsSinceEpoch() + kEchoAfterMs;
        window.clear();
        auto said = std::lower_bound(heard.cbegin(), heard.cend(), from,
                                     [](const Heard& h, qint64 at) { return h.at < at; });
        for (; said != heard.cend() && said->at <= to; ++said) {
            for (const QString& word : said->words) {
                window.insert(word);
            }
        }
        if (window.isEmpty()) {
            kept.push_back(line);
            continue;
        }
        const auto shared =
            std::count_if(words.cbegin(), words.cend(),
                          [&window](const QString& w) { return window.contains(w); });
        if (shared * 10 < words.size() * kEchoShareTenths) {
            kept.push_back(line);
        }
    }
    return kept;
}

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
