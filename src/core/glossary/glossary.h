#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "core/profile/profile.h"

// The glossary: the candidate's own domain terms (technologies, products,
// employers, acronyms) drawn from the profile, which speech recognition tends
// to mishear. Pure functions; nothing is stored.
namespace tandiq {

inline constexpr int kMaxGlossaryTerms = 150;

// The term in lower case without anything but a-z and 0-9; equal keys are
// the same term.
QString termKey(const QString& term);

// At most 150 terms with distinct, non-empty keys: the skill names first,
// then the terms of the résumé, the stories and the notes.
QStringList buildGlossary(const Profile& profile);

// The candidate terms of a free text in order of first appearance:
// camel-case names and acronyms always, capitalised words only when seen
// inside a sentence at least once and at least `minRepeats` times.
QStringList extractTerms(const QString& text, int minRepeats = 2);

// The text with misheard glossary terms (split into words, in lower case, in
// the plural, or one edit away for long terms) written as the glossary has
// them; everything else stays as it was.
QString correctTerms(const QString& text, const QStringList& terms);

// correctTerms with its term map built once, for callers that correct many
// texts with one glossary (a transcription stream).
class GlossaryCorrector {
public:
    explicit GlossaryCorrector(const QStringList& terms);
    QString correct(const QString& text) const;

private:
    std::optional<QString> lookUp(const QString& key) const;

    QHash<QString, QString> byKey_;
    // The entries whose key has 7 characters or more, in glossary order.
    std::vector<std::pair<QString, QString>> fuzzy_;
};

// The edit distance (insertions, deletions, substitutions) in characters.
int editDistance(const QString& a, const QString& b);

// The recogniser's hotwords: each term with "-", "_" and "/" as spaces,
// trimmed, kept when it is 3 to 40 ASCII letters, digits and spaces, runs of
// spaces made one; one per line, each ended by "\n". "" when none qualifies.
QString hotwordsText(const QStringList& terms);

}  // namespace tandiq
