#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/services/speech_engine/message_queue.h"

namespace tandiq {

// The start argument of a speech worker (one per transcription stream).
struct SpeechJob {
    QString modelsDir;
    QString hotwordsFile;  // empty: no hotwords, greedy search
    bool denoise = false;
    bool cloud = false;
    std::optional<std::vector<float>> voiceprint;
};

// Messages to the worker, handled one at a time in arrival order.
namespace speech_request {
struct AudioChunk {
    QByteArray pcm;  // 16 kHz mono signed 16-bit little-endian
};
struct Flush {};
struct Decode {
    qint64 number;
    std::vector<float> samples;
};
struct Stop {};
}  // namespace speech_request

using SpeechRequest = std::variant<speech_request::AudioChunk, speech_request::Flush,
                                   speech_request::Decode, speech_request::Stop>;
using SpeechRequestPort = std::shared_ptr<MessageQueue<SpeechRequest>>;

// Messages from the worker, in the order it sends them.
namespace speech_reply {
struct Ready {
    SpeechRequestPort port;
};
struct Fed {};
struct CloudSegment {
    qint64 number;
    std::vector<float> samples;
    double start;
    double end;
    std::optional<double> similarity;
};
struct Utterance {
    QString text;
    double start;
    double end;
    std::optional<double> similarity;
};
struct Decoded {
    qint64 number;
    QString text;
};
struct Flushed {};
struct Bye {};
struct Failed {
    QString text;
};
}  // namespace speech_reply

using SpeechReply = std::variant<speech_reply::Ready, speech_reply::Fed, speech_reply::CloudSegment,
                                 speech_reply::Utterance, speech_reply::Decoded,
                                 speech_reply::Flushed, speech_reply::Bye, speech_reply::Failed>;

// Called on the worker's thread for every reply.
using SpeechReplyPort = std::function<void(SpeechReply)>;

}  // namespace tandiq
