#include "features/live_assist/data/live_context.h"

#include "core/error/format_exception.h"
#include "core/glossary/glossary.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"

namespace tandiq {

namespace {

const QString kBreak = QStringLiteral("\n");
const QString kGap = QStringLiteral("\n\n");

QString contentOf(const std::vector<ContextDocument>& documents, const QString& kind) {
    for (const ContextDocument& document : documents) {
        if (document.kind == kind) {
            return document.content;
        }
    }
    return QString();
}

QString earlierSection(const std::vector<EarlierAnswer>& earlier, const QStringList& recentLines) {
    QStringList parts;
    for (const EarlierAnswer& answer : earlier) {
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
    facts.push_back(QStringLiteral("Interview round: ") + roundName(prep.round));
    return QStringLiteral("Interview:") + kBreak + facts.join(kBreak);
}

}  // namespace

QString cutText(const QString& text, qsizetype length) {
    return text.size() > length ? text.left(length) : text;
}

LiveProfile liveProfile(const std::vector<ContextDocument>& documents,
                        const std::optional<QString>& resumeSkills) {
    Profile profile;
    if (resumeSkills) {
        try {
            profile.skills = parseSkills(*resumeSkills);
        } catch (const FormatException&) {
            profile.skills.clear();
        }
    }
    const QString stories =
        cutText(contentOf(documents, QStringLiteral("stories")), kDocumentReadLimit);
    if (!stories.isEmpty()) {
        try {
            profile.stories = decodeStories(stories);
        } catch (...) {
            profile.stories.clear();
        }
    }
    profile.resumeText =
        cutText(contentOf(documents, QStringLiteral("resume")), kDocumentReadLimit);
    profile.notes = cutText(contentOf(documents, QStringLiteral("notes")), kDocumentReadLimit);
    QStringList glossary = buildGlossary(profile);
    return LiveProfile{std::move(profile), std::move(glossary)};
}

const LiveProfile& LiveProfileCache::profileFor(const std::vector<ContextDocument>& documents,
                                                const std::optional<QString>& resumeSkills) {
    if (documents_ != documents || resumeSkills_ != resumeSkills) {
        profile_ = liveProfile(documents, resumeSkills);
        documents_ = documents;
        resumeSkills_ = resumeSkills;
    }
    return profile_;
}

QString liveContext(const LiveProfile& known, const InterviewPrep& prep,
                    const std::vector<EarlierAnswer>& earlier, const QStringList& recentLines) {
    const Profile& profile = known.profile;
    const QStringList& glossary = known.glossary;
    QString text;
    if (!profile.skills.empty()) {
        text += QStringLiteral("Candidate skills (from resume):") + kBreak +
                describeSkills(profile.skills) + kGap;
    }
    if (!glossary.isEmpty()) {
        text +=
            QStringLiteral("Glossary (the candidate's terms; speech-to-text may mishear them):") +
            kBreak + glossary.join(QStringLiteral(", ")) + kGap;
    }
    if (!profile.stories.empty()) {
        text += QStringLiteral("My stories (true, written by the candidate):") + kBreak +
                cutText(describeStories(profile.stories), kLiveSectionLimit) + kGap;
    }
    text += earlierSection(earlier, recentLines);
    text += factsSection(prep);
    text += kGap + QStringLiteral("Job description:") + kBreak +
            (prep.hasJobDescription() ? cutText(prep.jobDescription.trimmed(), kLiveSectionLimit)
                                      : QStringLiteral("Not provided."));
    text += kGap + QStringLiteral("Notes:") + kBreak + cutText(profile.notes, kLiveSectionLimit);
    text +=
        kGap + QStringLiteral("Resume:") + kBreak + cutText(profile.resumeText, kLiveSectionLimit);
    return cutText(text, kLiveContextBudget);
}

}  // namespace tandiq
