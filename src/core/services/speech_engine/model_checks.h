#pragma once

#include <QString>
#include <stdexcept>

namespace tandiq {

// A model file that the speech library would choke on. The library ends the
// whole process on several malformed inputs instead of reporting them, so
// each file is checked here before the library sees it.
class SpeechModelError : public std::runtime_error {
public:
    SpeechModelError(const QString& path, const QString& reason);
};

// Each check reads only headers and small text files and throws
// SpeechModelError with the reason. A missing file is not checked (the
// library reports a missing file itself, without ending the process).
void checkVadModel(const QString& path);
// The transducer's encoder, decoder and joiner in `folder` and its
// "tokens.txt", whose line count must match the encoder's vocabulary and
// whose last entry must be the blank "<blk>".
void checkTransducerModel(const QString& folder);
void checkDenoiserModel(const QString& path);
void checkSpeakerModel(const QString& path);
// A vocabulary file: each line a token, a tab, "-" and a whole number.
void checkBpeVocab(const QString& path);

}  // namespace tandiq
