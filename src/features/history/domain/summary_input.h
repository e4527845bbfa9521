#pragma once

#include <QString>

#include "features/history/domain/session_history_entities.h"

namespace tandiq {

// The context of the AI task "summary" for a session: the detected questions
// (never cut), then as much of the transcript as fits the request's room.
QString summaryInput(const SessionDetail& detail);

}  // namespace tandiq
