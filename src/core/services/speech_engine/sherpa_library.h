#pragma once

#include <QString>
#include <stdexcept>

#include "core/services/speech_engine/sherpa_onnx_abi.h"

namespace tandiq {

// The speech library could not be loaded, is another version than the one
// our declarations describe, or refused to build one of its objects.
class SpeechEngineError : public std::runtime_error {
public:
    explicit SpeechEngineError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// The sherpa-onnx C library, loaded once on first use and kept for the life
// of the process. Only the pinned version is accepted: the structures we pass
// are laid out for it, and another layout would crash inside the library.
class SherpaLibrary {
public:
    static constexpr const char* kVersion = "1.13.8";

    // The loaded functions; throws SpeechEngineError when the library cannot
    // be found or loaded, lacks a function, or has another version. A failure
    // is remembered and thrown again by every later call.
    static const sherpa::Functions& get();

    // Where the library is looked for, first match wins: the folder named by
    // TANDIQ_SPEECH_RUNTIME, "speech-runtime" beside the program, the
    // program's own folder, then the system's search path.
    static QStringList candidatePaths();

    // Loads the library file at `path` and checks it; used by get() and by
    // tests that load something else on purpose.
    static sherpa::Functions loadFrom(const QString& path);
};

}  // namespace tandiq
