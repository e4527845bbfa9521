/*
 * Builds a profile from the stored context documents: find picks the document of each kind, and
 * the read helpers turn its content into skills, stories or years. The helpers accept find's null
 * for a missing document, so an absent or unparsable one leaves only its own field empty.
 */
#include "features/profile/data/profile_documents.h"

#include "core/skills/skills.h"
#include "core/stories/stories.h"

namespace tandiq {
namespace {

// The first match wins. The pointer refers into documents, so it must not outlive that vector.
const ContextDocument* find(const std::vector<ContextDocument>& documents, const char16_t* kind) {
    for (const ContextDocument& document : documents) {
        if (document.kind == QStringView(kind)) {
            return &document;
        }
    }
    return nullptr;
}

std::vector<Skill> readSkills(const ContextDocument* document) {
    if (document == nullptr) {
        return {};
    }
    try {
        // Only a FormatException reads as no skills; any other exception reaches the caller.
        return parseSkills(document->content);
    } catch (const FormatException&) {
        return {};
    }
}

std::vector<Story> readStories(const ContextDocument* document) {
    if (document == nullptr) {
        return {};
    }
    try {
        return decodeStories(document->content);
    } catch (const FormatException&) {
        return {};
    }
}

std::optional<int> readYears(const ContextDocument* document) {
    if (document == nullptr) {
        return std::nullopt;
    }
    // A decimal integer and nothing else: no spaces, no fraction.
    bool ok = false;
    // "12" gives 12, while "12.5" or a number too large for int gives none. The range is not
    // checked here, so "-3" gives -3.
    const int years = document->content.toInt(&ok, 10);
    return ok ? std::optional<int>(years) : std::nullopt;
}

}  // namespace

Profile profileFromDocuments(const std::vector<ContextDocument>& documents) {
    Profile profile;
    if (const ContextDocument* resume = find(documents, kResumeDocument)) {
        profile.resumeName = resume->name;
        profile.resumeText = resume->content;
    }
    if (const ContextDocument* notes = find(documents, kNotesDocument)) {
        profile.notes = notes->content;
    }
    profile.skills = readSkills(find(documents, kSkillsDocument));
    profile.stories = readStories(find(documents, kStoriesDocument));
    profile.experienceYears = readYears(find(documents, kExperienceYearsDocument));
    return profile;
}

}  // namespace tandiq
