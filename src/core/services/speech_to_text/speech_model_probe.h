#pragma once

#include <QString>
#include <QStringList>

#include "core/services/speech_to_text/speech_worker_messages.h"

namespace tandiq {

// The speech library ends its whole process on some malformed models that
// no check of ours can recognise (a missing metadata entry, a wrong tensor
// shape). Before a worker builds its models, a helper program builds the same
// models for the same job; if the helper dies, the worker fails with a
// SpeechEngineError instead of taking the application down. A set of model
// files that loaded once (same paths, sizes and change times) is not probed
// again. Without the helper program nothing is probed.
void probeSpeechModels(const SpeechJob& job);

// The helper program's name and where it is looked for: the folder named by
// TANDIQ_SPEECH_CHECK_DIR, then the program's own folder.
constexpr const char* kSpeechCheckProgram = "tandiq-speech-check";
QString speechCheckProgram();

// The helper's arguments for `job`, and the job back from them.
QStringList speechCheckArguments(const SpeechJob& job);
SpeechJob speechCheckJob(const QStringList& arguments);

// What the helper's exit code says.
constexpr int kSpeechCheckLoaded = 0;
constexpr int kSpeechCheckRefused = 3;  // the library reported an error itself

}  // namespace tandiq
