#pragma once

#include <QString>
#include <vector>

namespace tandiq {

namespace sherpa {
struct OfflineRecognizer;
}

// The offline NeMo transducer recogniser of the speech library, for one
// worker's thread.
class SpeechRecognizer {
public:
    static constexpr const char* kModelFolder = "sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8";

    // With a hotwords file: modified beam search over the BPE vocabulary made
    // in `privateFolder`; with the empty text: greedy search. Throws
    // SpeechModelError, SpeechEngineError or std::runtime_error.
    SpeechRecognizer(const QString& modelFolder, const QString& hotwordsFile,
                     const QString& privateFolder);
    ~SpeechRecognizer();
    SpeechRecognizer(const SpeechRecognizer&) = delete;
    SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;

    // The text of 16 kHz samples, white space trimmed.
    QString decode(const std::vector<float>& samples) const;

private:
    const sherpa::OfflineRecognizer* recognizer_;
};

}  // namespace tandiq
