#pragma once

#include <QString>

#include "core/profile/profile_documents.h"

namespace tandiq {

// The longest profile text sent with a review request.
inline constexpr int kMaxProfileText = 6000;

// The candidate as the reviewer reads them, from the profile's context
// documents: years of experience, skills, stories, glossary and résumé, each
// section only when it has something to say. A missing or damaged document
// leaves its section out; a skills or stories document that fails for
// another reason than its format throws.
QString coachingProfile(const ProfileDocuments& documents);

}  // namespace tandiq
