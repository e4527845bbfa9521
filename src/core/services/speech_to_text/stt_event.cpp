/*
 * Gives each value of the two enums its qualified name as text. Neither switch has a default, so a
 * compiler that checks switches can point out a value added later.
 */
#include "core/services/speech_to_text/stt_event.h"

namespace tandiq {

QString toString(SttSource source) {
    switch (source) {
        case SttSource::mic:
            return u"SttSource.mic"_qs;
        case SttSource::system:
            return u"SttSource.system"_qs;
        case SttSource::file:
            return u"SttSource.file"_qs;
        case SttSource::room:
            return u"SttSource.room"_qs;
    }
    // Reached only by a number outside the named values; gives a null text.
    return {};
}

QString toString(SpeakerLabel speaker) {
    switch (speaker) {
        case SpeakerLabel::you:
            return u"SpeakerLabel.you"_qs;
        case SpeakerLabel::interviewer:
            return u"SpeakerLabel.interviewer"_qs;
        case SpeakerLabel::unknown:
            return u"SpeakerLabel.unknown"_qs;
    }
    return {};
}

}  // namespace tandiq
