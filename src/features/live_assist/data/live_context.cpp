/*
 * Builds the text sent along with a live question. The stored documents are first turned into a
 * profile with a glossary and ready-written skills and stories; the cache keeps the last one and
 * redoes only what changed. For each question that profile is joined with the prep, the earlier
 * answers and the lines just heard. Stories, job description, notes and résumé are each cut on
 * their own, then the whole is cut, so what stands last is lost first.
 */
#include "features/live_assist/data/live_context.h"

#include "core/glossary/glossary.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"

namespace tandiq {

namespace {

const QString kBreak = QStringLiteral("\n");
const QString kGap = QStringLiteral("\n\n");

QString contentOf(const std::optional<ContextDocument>& document) {
    return textOf(document).value_or(QString());
}

// Gives either nothing at all or a section that ends in its own gap, so the interview facts can
// follow directly in both cases.
QString earlierSection(const std::vector<EarlierAnswer>& earlier, const QStringList& recentLines) {
    QStringList parts;
    for (const EarlierAnswer& answer : earlier) {
        // Only the answer is cut, the question stays whole: an answer of 450 units keeps its first
        // 400.
        parts.push_back(QStringLiteral("Q: ") + answer.question + kBreak + QStringLiteral("A: ") +
                        cutText(answer.answer, kEarlierAnswerLimit));
    }
    if (!recentLines.isEmpty()) {
        QStringList lines;
        for (const QString& line : recentLines) {
            lines.push_back(QStringLiteral("- ") + line);
        }
        parts.push_back(QStringLiteral("Just heard:") + kBreak + lines.join(kBreak));
    }
    if (parts.isEmpty()) {
        return QString();
    }
    return QStringLiteral("Earlier in this interview:") + kBreak + parts.join(kGap) + kGap;
}

QString factsSection(const InterviewPrep& prep) {
    QStringList facts;
    if (!prep.company.trimmed().isEmpty()) {
        facts.push_back(QStringLiteral("Company: ") + prep.company.trimmed());
    }
    if (!prep.role.trimmed().isEmpty()) {
        facts.push_back(QStringLiteral("Role: ") + prep.role.trimmed());
    }
    // Added without a check, unlike company and role, so the section is never a bare heading.
    facts.push_back(QStringLiteral("Interview round: ") + roundName(prep.round));
    return QStringLiteral("Interview:") + kBreak + facts.join(kBreak);
}

}  // namespace

QString cutText(const QString& text, qsizetype length) {
    return text.size() > length ? text.left(length) : text;
}

LiveSkills liveSkills(const QString& source) {
    // The text starts empty because it is written from the skills that this same line reads.
    LiveSkills read{source, readSkills(source), {}};
    read.text = describeSkills(read.skills);
    return read;
}

LiveStories liveStories(const QString& source) {
    // The source is kept whole although only its first 1048576 units are read. The cache compares
    // it with the full document text, so a cut source would never match a longer document and it
    // would be read again at each change elsewhere.
    LiveStories read{source, readStories(cutText(source, kDocumentReadLimit)), {}};
    read.text = cutText(describeStories(read.stories), kLiveSectionLimit);
    return read;
}

namespace {

// Takes skills and stories already read, so the cache can pass in kept ones while liveProfile
// passes in fresh ones.
LiveProfile profileOf(const LiveSkills& skills, const LiveStories& stories,
                      const ProfileDocuments& documents) {
    Profile profile;
    profile.skills = skills.skills;
    profile.stories = stories.stories;
    profile.resumeText = cutText(contentOf(documents.resume), kDocumentReadLimit);
    profile.notes = cutText(contentOf(documents.notes), kDocumentReadLimit);
    // Has to come before the return, which moves the profile away.
    QStringList glossary = buildGlossary(profile);
    return LiveProfile{std::move(profile), std::move(glossary), skills.text, stories.text};
}

}  // namespace

LiveProfile liveProfile(const ProfileDocuments& documents) {
    return profileOf(liveSkills(contentOf(documents.skills)),
                     liveStories(contentOf(documents.stories)), documents);
}

// The reference points into the cache: a later call with other documents overwrites what it shows,
// so copy the profile if it must outlast that call.
const LiveProfile& LiveProfileCache::profileFor(const ProfileDocuments& documents) {
    if (documents_ == documents) {
        return profile_;
    }
    // An absent skills document reads as an empty one: no skills either way.
    const QString skillsSource = contentOf(documents.skills);
    // Compared by text, so an edit to the notes alone passes both checks and only the glossary and
    // the cut texts are made again.
    if (skills_.source != skillsSource) {
        skills_ = liveSkills(skillsSource);
    }
    const QString storiesSource = contentOf(documents.stories);
    if (stories_.source != storiesSource) {
        stories_ = liveStories(storiesSource);
    }
    profile_ = profileOf(skills_, stories_, documents);
    // Recorded last: if a step above throws, the old documents still stand beside the old profile,
    // and the next call with the new ones tries again.
    documents_ = documents;
    return profile_;
}

QString liveContext(const LiveProfile& known, const InterviewPrep& prep,
                    const std::vector<EarlierAnswer>& earlier, const QStringList& recentLines) {
    const Profile& profile = known.profile;
    const QStringList& glossary = known.glossary;
    QString text;
    text.reserve(kLiveContextBudget);
    if (!known.skillsText.isEmpty()) {
        text +=
            QStringLiteral("Candidate skills (from resume):") + kBreak + known.skillsText + kGap;
    }
    if (!glossary.isEmpty()) {
        text +=
            QStringLiteral("Glossary (the candidate's terms; speech-to-text may mishear them):") +
            kBreak + glossary.join(QStringLiteral(", ")) + kGap;
    }
    if (!known.storiesText.isEmpty()) {
        text += QStringLiteral("My stories (true, written by the candidate):") + kBreak +
                known.storiesText + kGap;
    }
    text += earlierSection(earlier, recentLines);
    text += factsSection(prep);
    // Trimmed before the cut, so blank space around the text takes nothing from its limit.
    text += kGap + QStringLiteral("Job description:") + kBreak +
            (prep.hasJobDescription() ? cutText(prep.jobDescription.trimmed(), kLiveSectionLimit)
                                      : QStringLiteral("Not provided."));
    text += kGap + QStringLiteral("Notes:") + kBreak + cutText(profile.notes, kLiveSectionLimit);
    text +=
        kGap + QStringLiteral("Resume:") + kBreak + cutText(profile.resumeText, kLiveSectionLimit);
    // The four parts with a limit of 2500 can fill 10000 of the 11800 units, which leaves 1800 for
    // skills, glossary, earlier answers, facts and headings. If those take 2300, the text is 12300
    // long and the résumé loses its last 500.
    return cutText(text, kLiveContextBudget);
}

}  // namespace tandiq
