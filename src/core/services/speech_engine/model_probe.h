#pragma once

#include <QString>
#include <QStringList>

namespace tandiq {

// The speech library ends its whole process on some malformed models that
// no check of ours can recognise (a missing metadata entry, a wrong tensor
// shape). Before a worker builds its models, the helper program
// "tandiq-speech-check" builds the same models with `arguments`; if it dies,
// this throws SpeechEngineError instead of the application going down. A set
// of `files` that loaded once (same paths, sizes and change times) is not
// probed again. Without the helper program nothing is probed.
void probeModelsInHelper(const QStringList& arguments, const QStringList& files,
                         const QString& modelsDir);

// The helper program: in the folder named by TANDIQ_SPEECH_CHECK_DIR, or
// beside the running program; empty when neither has it.
QString speechCheckProgram();

// The helper's exit codes.
constexpr int kSpeechCheckLoaded = 0;
constexpr int kSpeechCheckUsage = 2;
constexpr int kSpeechCheckRefused = 3;  // the library reported an error itself

}  // namespace tandiq
