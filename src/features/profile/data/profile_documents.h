#pragma once

#include <vector>

#include "core/database/tables/context_documents.h"
#include "features/profile/domain/profile.h"

namespace tandiq {

// The kinds of the profile's context documents.
inline constexpr char16_t kResumeDocument[] = u"resume";
inline constexpr char16_t kNotesDocument[] = u"notes";
inline constexpr char16_t kSkillsDocument[] = u"resume_skills";
inline constexpr char16_t kStoriesDocument[] = u"stories";
inline constexpr char16_t kExperienceYearsDocument[] = u"experience_years";

// The profile that the context documents describe. A damaged document reads
// as missing (no skills, no stories, no years); other kinds are ignored.
Profile profileFromDocuments(const std::vector<ContextDocument>& documents);

}  // namespace tandiq
