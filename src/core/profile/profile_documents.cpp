/*
 * Turns rows of the context documents table into a profile in two steps. The rows are first sorted
 * into one optional document per kind, then each document's text is decoded into its part of the
 * profile. Each part is decoded on its own, so a badly formatted skills document leaves the
 * stories and years intact.
 */
#include "core/profile/profile_documents.h"

#include "core/error/format_exception.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"

namespace tandiq {
namespace {

// What `decode` reads of a document's text; nothing for a missing document or
// one whose format is wrong.
template <class Item, class Decode>
std::vector<Item> readList(const std::optional<QString>& text, Decode decode) {
    if (!text) {
        return {};
    }
    try {
        return decode(*text);
    } catch (const FormatException&) {
        // Gives up the whole list: items decoded before the format error are not kept.
        return {};
    }
}

std::optional<int> readYears(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    // A decimal integer and nothing else: no spaces, no fraction.
    bool ok = false;
    // A number outside int's range also clears `ok`: "3000000000" gives no years.
    const int years = text->toInt(&ok, 10);
    return ok ? std::optional<int>(years) : std::nullopt;
}

}  // namespace

std::vector<Skill> readSkills(const std::optional<QString>& text) {
    return readList<Skill>(text, parseSkills);
}

std::vector<Story> readStories(const std::optional<QString>& text) {
    return readList<Story>(text, decodeStories);
}

QString documentKind(const char16_t* kind) {
    return QString::fromUtf16(kind);
}

std::optional<QString> textOf(const std::optional<ContextDocument>& document) {
    return document ? std::optional<QString>(document->content) : std::nullopt;
}

ProfileDocuments profileDocumentsOf(const std::vector<ContextDocument>& documents) {
    ProfileDocuments profile;
    // The pointers lead into the local `profile`, so the loop fills its fields in place. A new
    // kind needs both a field and a row here, or its documents are dropped.
    const std::pair<const char16_t*, std::optional<ContextDocument>*> places[] = {
        {kResumeDocument, &profile.resume},
        {kNotesDocument, &profile.notes},
        {kSkillsDocument, &profile.skills},
        {kStoriesDocument, &profile.stories},
        {kExperienceYearsDocument, &profile.experienceYears},
    };
    // The first document of each kind, as the kind is the table's key.
    for (const ContextDocument& document : documents) {
        for (const auto& [kind, place] : places) {
            // A filled place is not overwritten: of two "notes" rows, the one that comes first in
            // `documents` stays.
            if (!*place && document.kind == QStringView(kind)) {
                *place = document;
            }
        }
    }
    return profile;
}

ProfileDocuments readProfileDocuments(DatabaseSession& session, const DatabaseTables& tables) {
    return profileDocumentsOf(session.select(tables.contextDocuments()));
}

Profile profileFromDocuments(const ProfileDocuments& documents) {
    Profile profile;
    if (documents.resume) {
        // Set whenever the document exists, even with empty content, so the name and not the text
        // tells whether a résumé was given.
        profile.resumeName = documents.resume->name;
        profile.resumeText = documents.resume->content;
    }
    profile.notes = textOf(documents.notes).value_or(QString());
    profile.skills = readSkills(textOf(documents.skills));
    profile.stories = readStories(textOf(documents.stories));
    profile.experienceYears = readYears(textOf(documents.experienceYears));
    return profile;
}

}  // namespace tandiq
