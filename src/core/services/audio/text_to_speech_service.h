#pragma once

#include <QCoroTask>
#include <QString>

namespace tandiq {

// Speaks practice questions aloud through the plug-in's voice.
class TextToSpeechService {
public:
    virtual ~TextToSpeechService() = default;
    // Finishes when the speech has ended (also when stop() cut it off); a
    // channel error fails it.
    virtual QCoro::Task<> speak(QString text) = 0;
    virtual QCoro::Task<> stop() = 0;
};

}  // namespace tandiq
