#include "core/glossary/glossary.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tandiq {
namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isAsciiAlnum(QChar c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}
bool isUpper(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool isLower(QChar c) {
    return c >= u'a' && c <= u'z';
}

// "^[A-Za-z][a-z0-9]*[a-z][A-Z][A-Za-z0-9]*$": TensorFlow, PostgreSQL, macOS.
// Checked by hand: a regular expression per word of a long résumé costs more
// than the rest of the glossary together.
bool isCamel(QStringView word) {
    if (word.size() < 3 || !isAsciiLetter(word[0])) {
        return false;
    }
    // The hump is the first character after the first that is not [a-z0-9];
    // it must be a capital after a small letter.
    qsizetype hump = 1;
    while (hump < word.size() && (isLower(word[hump]) || isAsciiDigit(word[hump]))) {
        ++hump;
    }
    if (hump < 2 || hump == word.size() || !isUpper(word[hump]) || !isLower(word[hump - 1])) {
        return false;
    }
    return std::all_of(word.begin() + hump + 1, word.end(), isAsciiAlnum);
}

// "^[A-Z][A-Z0-9]{1,6}$": AWS, SQL, K8S.
bool isAcronym(QStringView word) {
    if (word.size() < 2 || word.size() > 7 || !isUpper(word[0])) {
        return false;
    }
    return std::all_of(word.begin() + 1, word.end(),
                       [](QChar c) { return isUpper(c) || isAsciiDigit(c); });
}

// "^[A-Z][a-z]{2,}$": Docker, Kafka.
bool isProper(QStringView word) {
    if (word.size() < 3 || !isUpper(word[0])) {
        return false;
    }
    return std::all_of(word.begin() + 1, word.end(), isLower);
}

// The token without the punctuation at its ends ("^[^A-Za-z0-9]+|[^A-Za-z0-9]+$").
QStringView withoutEdges(QStringView token) {
    qsizetype start = 0;
    qsizetype end = token.size();
    while (start < end && !isAsciiAlnum(token[start])) {
        ++start;
    }
    while (end > start && !isAsciiAlnum(token[end - 1])) {
        --end;
    }
    return token.sliced(start, end - start);
}

// Whether the word in lower case is a stop word. A word with a character
// outside ASCII never is: the only such character whose lower case is ASCII
// is the Kelvin sign, and no stop word has a "k".
bool isStopWord(QStringView word) {
    static constexpr std::array<std::string_view, 27> kStopWords{
        "january",   "february",  "march",   "april",    "may",      "june",   "july",
        "august",    "september", "october", "november", "december", "monday", "tuesday",
        "wednesday", "thursday",  "friday",  "saturday", "sunday",   "the",    "and",
        "for",       "with",      "this",    "that",     "our",      "their",
    };
    constexpr qsizetype kLongest = 9;
    if (word.size() < 3 || word.size() > kLongest) {
        return false;
    }
    std::array<char, kLongest> lower{};
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 0x80) {
            return false;
        }
        lower[static_cast<std::size_t>(i)] =
            static_cast<char>(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    }
    const std::string_view key(lower.data(), static_cast<std::size_t>(word.size()));
    return std::find(kStopWords.begin(), kStopWords.end(), key) != kStopWords.end();
}

bool endsSentence(QStringView token) {
    if (token.isEmpty()) {
        return false;
    }
    const QChar last = token.back();
    return last == u'.' || last == u'!' || last == u'?' || last == u';' || last == u':';
}

// Calls `visit` with each token of the text (a run of characters that are
// not white space), in order, as a view into the text.
template <class Visit>
void forEachToken(QStringView text, Visit visit) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        while (i < size && text[i].isSpace()) {
            ++i;
        }
        const qsizetype start = i;
        while (i < size && !text[i].isSpace()) {
            ++i;
        }
        if (i > start) {
            visit(text.sliced(start, i - start));
        }
    }
}

std::u16string_view viewOf(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

struct Word {
    qsizetype start;
    qsizetype end;
};

// The words of a recognised text ("[A-Za-z0-9]+(?:['’][A-Za-z]+)?").
std::vector<Word> wordsOf(const QString& text) {
    std::vector<Word> words;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (!isAsciiAlnum(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < size && isAsciiAlnum(text[i])) {
            ++i;
        }
        if (i + 1 < size && (text[i] == u'\'' || text[i] == u'\u2019') &&
            isAsciiLetter(text[i + 1])) {
            i += 1;
            while (i < size && isAsciiLetter(text[i])) {
                ++i;
            }
        }
        words.push_back({start, i});
    }
    return words;
}

// Whether the edit distance of two texts is at most 1, in one pass (the
// correction asks only that, for every fuzzy candidate of every window).
bool withinOneEdit(QStringView a, QStringView b) {
    if (a.size() < b.size()) {
        std::swap(a, b);
    }
    if (a.size() - b.size() > 1) {
        return false;
    }
    qsizetype i = 0;
    while (i < b.size() && a[i] == b[i]) {
        ++i;
    }
    if (i == b.size()) {
        return true;  // equal, or one character appended
    }
    // The first difference: a substitution, or a deletion from the longer text.
    const qsizetype skip = a.size() == b.size() ? 1 : 0;
    return a.mid(i + 1) == b.mid(i + skip);
}

// Whether the text between two words is white space and "-" alone.
bool joinsWords(QStringView gap) {
    return std::all_of(gap.begin(), gap.end(), [](QChar c) { return c.isSpace() || c == u'-'; });
}

}  // namespace

QString termKey(const QString& term) {
    QString key;
    key.reserve(term.size());
    for (const QChar c : term) {
        if (c.unicode() >= 0x80) {
            // Lower-casing outside ASCII can give ASCII letters (the Kelvin
            // sign gives k): take the general path.
            key.clear();
            for (const QChar lower : term.toLower()) {
                if (isLower(lower) || isAsciiDigit(lower)) {
                    key.append(lower);
                }
            }
            return key;
        }
        if (isUpper(c)) {
            key.append(QChar(c.unicode() + (u'a' - u'A')));
        } else if (isLower(c) || isAsciiDigit(c)) {
            key.append(c);
        }
    }
    return key;
}

QStringList extractTerms(const QString& text, int minRepeats) {
    // Each candidate once, in order of first appearance, with its counts;
    // the words stay views into the text until they become terms.
    struct Candidate {
        QStringView word;
        bool proper = false;
        int count = 0;
        int inside = 0;
    };
    std::vector<Candidate> candidates;
    std::unordered_map<std::u16string_view, std::size_t> indexOf;
    bool startsSentence = true;
    forEachToken(text, [&](QStringView token) {
        const bool inside = !startsSentence;
        startsSentence = endsSentence(token);
        const QStringView word = withoutEdges(token);
        if (word.isEmpty() || isStopWord(word)) {
            return;
        }
        bool proper = false;
        if (!isCamel(word) && !isAcronym(word)) {
            if (!isProper(word)) {
                return;
            }
            proper = true;
        }
        const auto [found, added] = indexOf.try_emplace(viewOf(word), candidates.size());
        if (added) {
            candidates.push_back(Candidate{word, proper});
        }
        Candidate& candidate = candidates[found->second];
        ++candidate.count;
        if (inside) {
            ++candidate.inside;
        }
    });
    QStringList terms;
    for (const Candidate& candidate : candidates) {
        // Capitalised words count only when seen often enough, once inside a sentence.
        if (candidate.proper && (candidate.inside < 1 || candidate.count < minRepeats)) {
            continue;
        }
        terms.append(candidate.word.toString());
    }
    return terms;
}

QStringList buildGlossary(const Profile& profile) {
    QStringList glossary;
    QSet<QString> keys;
    // Adds the candidates with new keys; false once the glossary is full, so
    // that the texts after it are never read.
    const auto add = [&glossary, &keys](const QStringList& candidates) {
        for (const QString& candidate : candidates) {
            if (glossary.size() == kMaxGlossaryTerms) {
                return false;
            }
            const QString key = termKey(candidate);
            if (!key.isEmpty() && !keys.contains(key)) {
                keys.insert(key);
                glossary.append(candidate);
            }
        }
        return glossary.size() < kMaxGlossaryTerms;
    };

    QStringList skills;
    for (const Skill& skill : profile.skills) {
        skills.append(skill.name.trimmed());
    }
    if (!add(skills) || !add(extractTerms(profile.resumeText))) {
        return glossary;
    }
    QStringList storyParts;
    for (const Story& story : profile.stories) {
        storyParts.append(
            QStringList{story.title, story.situation, story.task, story.action, story.result}.join(
                QStringLiteral(". ")));
    }
    if (add(extractTerms(storyParts.join(QStringLiteral(". ")), 1))) {
        add(extractTerms(profile.notes, 1));
    }
    return glossary;
}

int editDistance(const QString& a, const QString& b) {
    std::vector<int> previous(b.size() + 1);
    std::vector<int> current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j) {
        previous[j] = static_cast<int>(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

GlossaryCorrector::GlossaryCorrector(const QStringList& terms) {
    for (const QString& term : terms) {
        const QString key = termKey(term);
        if (key.size() >= 3 && !byKey_.contains(key)) {
            byKey_.insert(key, term);
            if (key.size() >= 7) {
                fuzzy_.emplace_back(key, term);
            }
        }
    }
}

std::optional<QString> GlossaryCorrector::lookUp(const QString& key) const {
    if (const auto found = byKey_.constFind(key); found != byKey_.cend()) {
        return *found;
    }
    if (key.endsWith(u's')) {
        const auto singular = byKey_.constFind(key.left(key.size() - 1));
        if (singular != byKey_.cend() && !singular->endsWith(u's')) {
            return *singular + QStringLiteral("s");
        }
    }
    if (key.size() >= 6) {
        for (const auto& [fuzzyKey, term] : fuzzy_) {
            if (fuzzyKey[0] == key[0] && withinOneEdit(fuzzyKey, key)) {
                return term;
            }
        }
    }
    return std::nullopt;
}

QString GlossaryCorrector::correct(const QString& text) const {
    if (byKey_.isEmpty()) {
        return text;
    }
    const std::vector<Word> words = wordsOf(text);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    std::size_t i = 0;
    while (i < words.size()) {
        const std::size_t widest = std::min<std::size_t>(4, words.size() - i);
        bool matched = false;
        for (std::size_t n = widest; n >= 1; --n) {
            bool joined = true;
            for (std::size_t k = i; k + 1 < i + n && joined; ++k) {
                joined = joinsWords(
                    QStringView(text).mid(words[k].end, words[k + 1].start - words[k].end));
            }
            if (!joined) {
                continue;
            }
            const qsizetype start = words[i].start;
            const qsizetype end = words[i + n - 1].end;
            const QString window = text.mid(start, end - start);
            const std::optional<QString> match = lookUp(termKey(window));
            if (!match) {
                continue;
            }
            if (*match != window) {
                out += QStringView(text).mid(copied, start - copied);
                out += *match;
                copied = end;
            }
            i += n;
            matched = true;
            break;
        }
        if (!matched) {
            ++i;
        }
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString correctTerms(const QString& text, const QStringList& terms) {
    return GlossaryCorrector(terms).correct(text);
}

QString hotwordsText(const QStringList& terms) {
    QStringList entries;
    QSet<QString> seen;
    for (QString term : terms) {
        term.replace(u'-', u' ').replace(u'_', u' ').replace(u'/', u' ');
        term = term.trimmed();
        if (term.size() < 3 || term.size() > 40 ||
            !std::all_of(term.begin(), term.end(),
                         [](QChar c) { return isAsciiAlnum(c) || c == u' '; })) {
            continue;
        }
        QString collapsed;
        for (const QChar c : term) {
            if (c != u' ' || !collapsed.endsWith(u' ')) {
                collapsed.append(c);
            }
        }
        if (!seen.contains(collapsed)) {
            seen.insert(collapsed);
            entries.append(collapsed);
        }
    }
    return entries.isEmpty() ? QString() : entries.join(u'\n') + u'\n';
}

}  // namespace tandiq
