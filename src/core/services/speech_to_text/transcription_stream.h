#pragma once

#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include "core/glossary/glossary.h"

#include "core/services/speech_to_text/sherpa_speech_to_text_service.h"

namespace tandiq {

// The main side of one transcription stream: starts its worker, feeds it
// the audio, and turns the worker's replies into events, in the order the
// worker produced their segments. Runs on the event loop.
class TranscriptionStream : public std::enable_shared_from_this<TranscriptionStream> {
public:
    struct Options {
        Stream<PcmChunk> audio;
        std::optional<Stream<std::monostate>> flushes;
        SttSource source;
        std::optional<VoiceMatch> voice;
    };

    TranscriptionStream(std::shared_ptr<const SherpaSpeechToTextService::Dependencies> dependencies,
                        Options options);

    // The stream's events; listening starts everything. Until then only the
    // handle given here holds this stream, so one dropped unlistened frees
    // it; from then on the listener holds it until it leaves. Called once.
    Stream<SttEvent> events();

private:
    // One event to leave in order; a cloud segment's waits for its text.
    struct Slot {
        bool ready = false;
        std::optional<SttEvent> event;
    };

    void listen();
    static QCoro::Task<> start(std::shared_ptr<TranscriptionStream> self);
    QCoro::Task<> cancel();
    SpeechReplyPort replyPort();
    void onReply(SpeechReply reply);
    void onReady(SpeechRequestPort port);
    void sendChunk(const PcmChunk& chunk);
    void onFed();
    std::shared_ptr<Slot> later();
    void fill(const std::shared_ptr<Slot>& slot, std::optional<SttEvent> event);
    void drain();
    std::optional<SttEvent> utterance(const QString& text, double start, double end,
                                      std::optional<double> similarity) const;
    static QCoro::Task<> cloudOrLocal(std::shared_ptr<TranscriptionStream> self,
                                      speech_reply::CloudSegment segment,
                                      std::shared_ptr<Slot> slot);
    void fail(const QString& message);
    void closePort();

    std::shared_ptr<const SherpaSpeechToTextService::Dependencies> dependencies_;
    Options options_;
    StreamController<SttEvent> events_;
    std::shared_ptr<CloudGate> gate_;
    SpeechRequestPort workerPort_;
    Subscription audioSubscription_;
    Subscription flushSubscription_;
    bool audioPaused_ = false;
    bool cancelled_ = false;
    bool portClosed_ = false;
    int inFlight_ = 0;
    QStringList terms_;
    std::unique_ptr<GlossaryCorrector> corrector_;
    std::deque<std::shared_ptr<Slot>> chain_;
    std::map<qint64, std::function<void(QString)>> pendingDecodes_;
};

}  // namespace tandiq
