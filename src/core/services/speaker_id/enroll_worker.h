#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "core/services/speaker_id/speaker_embedder.h"
#include "core/services/speech_engine/message_queue.h"
#include "core/services/speech_engine/voice_activity_detector.h"

namespace tandiq {

namespace enroll_request {
struct AudioChunk {
    QByteArray pcm;
};
struct Finish {};
struct Cancel {};
}  // namespace enroll_request

using EnrollRequest =
    std::variant<enroll_request::AudioChunk, enroll_request::Finish, enroll_request::Cancel>;
using EnrollRequestPort = std::shared_ptr<MessageQueue<EnrollRequest>>;

namespace enroll_reply {
struct Ready {
    EnrollRequestPort port;
};
struct Progress {
    double speechSeconds;
    double totalSeconds;
};
struct Done {
    std::vector<float> voiceprint;
};
struct Rejected {
    qint64 problem;  // the EnrollProblem's position
};
struct Bye {};
struct Failed {
    QString text;
};
}  // namespace enroll_reply

using EnrollReply = std::variant<enroll_reply::Ready, enroll_reply::Progress, enroll_reply::Done,
                                 enroll_reply::Rejected, enroll_reply::Bye, enroll_reply::Failed>;
using EnrollReplyPort = std::function<void(EnrollReply)>;

// The native objects of an enrolment: the speaker embedder and a detector
// that ends speech after half a second of silence and keeps 90 seconds.
struct EnrollModels {
    std::unique_ptr<SpeakerEmbedder> embedder;
    std::unique_ptr<VoiceActivityDetector> detector;
};

// Fails with "Bad state: Speaker model missing: <path>" without the speaker
// model.
EnrollModels loadEnrollModels(const QString& modelsDir);

// The enrolment worker: keeps the speech the detector finds, measures levels
// and clipping, and on "finish" judges the recording and makes the
// voiceprint. Blocks its thread until it ends.
// `port` is the worker's own request port, sent back with Ready.
void runEnrollWorker(QString modelsDir, EnrollRequestPort port, EnrollReplyPort reply);

// runEnrollWorker on a thread of its own; returns at once.
void startEnrollWorker(QString modelsDir, EnrollReplyPort reply);

}  // namespace tandiq
