#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "core/database/session/database_session.h"
#include "core/database/tables/context_documents.h"
#include "core/database/tables/database_tables.h"
#include "core/profile/profile.h"

namespace tandiq {

// The kinds of the profile's context documents. The profile screen writes
// them; live assist, coaching and practice read them.
inline constexpr char16_t kResumeDocument[] = u"resume";
inline constexpr char16_t kNotesDocument[] = u"notes";
inline constexpr char16_t kSkillsDocument[] = u"resume_skills";
inline constexpr char16_t kStoriesDocument[] = u"stories";
inline constexpr char16_t kExperienceYearsDocument[] = u"experience_years";

// Who wrote the years of experience, as their document's name: the candidate
// typed them, or the résumé's analysis found them.
inline constexpr char16_t kYearsTypedByCandidate[] = u"user";
inline constexpr char16_t kYearsFromResume[] = u"resume";

// The kind (or name) as the documents table stores it.
QString documentKind(const char16_t* kind);

// The profile's documents as stored, one per kind, none where that kind is
// absent; every other kind of context document is left out.
struct ProfileDocuments {
    // Named after the résumé's file.
    std::optional<ContextDocument> resume;
    std::optional<ContextDocument> notes;
    std::optional<ContextDocument> skills;
    std::optional<ContextDocument> stories;
    // Named after who wrote the years (kYearsTypedByCandidate, kYearsFromResume).
    std::optional<ContextDocument> experienceYears;

    bool operator==(const ProfileDocuments&) const = default;
};

// The document's text; none for an absent document.
std::optional<QString> textOf(const std::optional<ContextDocument>& document);

ProfileDocuments profileDocumentsOf(const std::vector<ContextDocument>& documents);

// The profile's documents of the open database, for a job that already runs
// on the database.
ProfileDocuments readProfileDocuments(DatabaseSession& session, const DatabaseTables& tables);

// The skills of a skills document's text; none for a missing document or one
// whose format is wrong. Other errors pass on.
std::vector<Skill> readSkills(const std::optional<QString>& text);

// The stories of a stories document's text, alike.
std::vector<Story> readStories(const std::optional<QString>& text);

// The profile that the documents describe. A damaged document reads as
// missing (no skills, no stories, no years).
Profile profileFromDocuments(const ProfileDocuments& documents);

}  // namespace tandiq
