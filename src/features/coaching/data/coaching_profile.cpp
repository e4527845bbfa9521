/*
 * Builds the profile text for review requests by adding the sections that have content and cutting
 * the result to a fixed length. The order of the sections matters: the final cut takes from the
 * end, so the résumé is shortened first.
 */
#include "features/coaching/data/coaching_profile.h"

#include <optional>

#include "core/glossary/glossary.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"

namespace tandiq {

namespace {

constexpr int kMaxStoriesText = 1800;
constexpr int kMaxResumeText = 2500;

}  // namespace

QString coachingProfile(const ProfileDocuments& documents) {
    const std::vector<Skill> skills = readSkills(textOf(documents.skills));
    const std::vector<Story> stories = readStories(textOf(documents.stories));
    const QString resume = textOf(documents.resume).value_or(QString());
    QStringList sections;
    const auto add = [&sections](const QString& heading, const QString& body) {
        if (!body.isEmpty()) {
            sections.push_back(heading + body);
        }
    };
    add(QStringLiteral("Years of experience: "),
        textOf(documents.experienceYears).value_or(QString()).trimmed());
    add(QStringLiteral("Skills:\n"), describeSkills(skills));
    add(QStringLiteral("My stories:\n"), describeStories(stories).left(kMaxStoriesText));
    // The glossary is drawn from the whole résumé and all stories, not from the shortened texts.
    // The notes reach the reviewer only through it.
    Profile glossaryProfile;
    glossaryProfile.resumeText = resume;
    glossaryProfile.notes = textOf(documents.notes).value_or(QString());
    glossaryProfile.skills = skills;
    glossaryProfile.stories = stories;
    add(QStringLiteral("Glossary: "), buildGlossary(glossaryProfile).join(QStringLiteral(", ")));
    add(QStringLiteral("Resume:\n"), resume.trimmed().left(kMaxResumeText));
    // Stories and résumé take at most 1800 + 2500 = 4300 characters, which leaves 1700 of the 6000
    // for everything else before this cut applies.
    return sections.join(QStringLiteral("\n\n")).left(kMaxProfileText);
}

}  // namespace tandiq
