#pragma once

#include <QStringList>

#include "core/services/speech_to_text/speech_worker_messages.h"

namespace tandiq {

// Loads the models of `job` first in the helper program (see
// probeModelsInHelper); throws SpeechEngineError when that kills it.
void probeSpeechModels(const SpeechJob& job);

// The helper's arguments for a stream's job ("stream" first), and back.
QStringList speechCheckArguments(const SpeechJob& job);
SpeechJob speechCheckJob(const QStringList& arguments);

}  // namespace tandiq
