/*
 * Builds the prompt in list order and stops at the first term that does not fit, without trying
 * shorter ones.
 */
#include "core/services/speech_to_text/whisper_prompt.h"

namespace tandiq {

QString whisperPrompt(const QStringList& terms) {
    QString prompt;
    for (const QString& term : terms) {
        if (prompt.size() + term.size() > 600) {
            break;
        }
        prompt += (prompt.isEmpty() ? u"Glossary: "_qs : u", "_qs) + term;
    }
    return prompt;
}

}  // namespace tandiq
