#include "features/coaching/data/coaching_profile.h"

#include <optional>

#include "core/glossary/glossary.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"

namespace tandiq {

namespace {

// The kinds of the profile's context documents.
constexpr char16_t kResumeDocument[] = u"resume";
constexpr char16_t kNotesDocument[] = u"notes";
constexpr char16_t kSkillsDocument[] = u"resume_skills";
constexpr char16_t kStoriesDocument[] = u"stories";
constexpr char16_t kExperienceYearsDocument[] = u"experience_years";

constexpr int kMaxStoriesText = 1800;
constexpr int kMaxResumeText = 2500;

std::optional<QString> documentOf(const std::vector<ContextDocument>& documents,
                                  const char16_t* kind) {
    const QString wanted = QString::fromUtf16(kind);
    for (const ContextDocument& document : documents) {
        if (document.kind == wanted) {
            return document.content;
        }
    }
    return std::nullopt;
}

// The skills; none for a missing document or one whose format is wrong.
// Other errors pass on.
std::vector<Skill> skillsOrThrow(const std::vector<ContextDocument>& documents) {
    const std::optional<QString> text = documentOf(documents, kSkillsDocument);
    if (!text) {
        return {};
    }
    try {
        return parseSkills(*text);
    } catch (const FormatException&) {
        return {};
    }
}

std::vector<Story> storiesOf(const std::vector<ContextDocument>& documents) {
    try {
        return decodeStories(documentOf(documents, kStoriesDocument).value_or(QString()));
    } catch (...) {
        return {};
    }
}

}  // namespace

QString coachingProfile(const std::vector<ContextDocument>& documents) {
    const std::vector<Skill> skills = skillsOrThrow(documents);
    const std::vector<Story> stories = storiesOf(documents);
    const QString resume = documentOf(documents, kResumeDocument).value_or(QString());
    QStringList sections;
    const auto add = [&sections](const QString& heading, const QString& body) {
        if (!body.isEmpty()) {
            sections.push_back(heading + body);
        }
    };
    add(QStringLiteral("Years of experience: "),
        documentOf(documents, kExperienceYearsDocument).value_or(QString()).trimmed());
    add(QStringLiteral("Skills:\n"), describeSkills(skills));
    add(QStringLiteral("My stories:\n"), describeStories(stories).left(kMaxStoriesText));
    Profile glossaryProfile;
    glossaryProfile.resumeText = resume;
    glossaryProfile.notes = documentOf(documents, kNotesDocument).value_or(QString());
    glossaryProfile.skills = skills;
    glossaryProfile.stories = stories;
    add(QStringLiteral("Glossary: "), buildGlossary(glossaryProfile).join(QStringLiteral(", ")));
    add(QStringLiteral("Resume:\n"), resume.trimmed().left(kMaxResumeText));
    return sections.join(QStringLiteral("\n\n")).left(kMaxProfileText);
}

std::vector<Skill> coachingSkills(const std::vector<ContextDocument>& documents) {
    try {
        return skillsOrThrow(documents);
    } catch (...) {
        return {};
    }
}

}  // namespace tandiq
