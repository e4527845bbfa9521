#pragma once

#include <QString>

#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

// The "prep" context document: compact JSON with the keys "company", "role",
// "round", "jobDescription", "jobDescriptionFile" and "noJobDescription", in
// that order. Whether to use the voice profile is not stored.
QString encodePrep(const InterviewPrep& prep);

// The prep of a stored document, with the voice profile on. Throws for text
// that is not a JSON object or a value of a type the document does not allow;
// a round name it does not know reads as technical.
InterviewPrep decodePrep(const QString& content);

}  // namespace tandiq
