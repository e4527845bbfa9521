/*
 * Runs an enrolment on the event loop while a worker does the model work. enroll() builds an
 * Enrollment, listening to its stream starts the worker, and the worker's Ready brings the port
 * through which audio and the final Finish or Cancel are sent. Audio is listened to only after
 * Ready. Replies are posted to the application and turned into events by onReply, until Bye or
 * Failed closes the stream. A stop or cancel that comes before Ready is remembered in flags and
 * passed on when the port arrives.
 */
#include "core/services/speaker_id/sherpa_speaker_id_service.h"

#include <QCoreApplication>
#include <QFileInfo>
#include "core/services/speech_engine/worker_threads.h"

#include "core/async/detach.h"
#include "core/error/exceptions.h"
#include "core/services/speaker_id/speaker_embedder.h"

namespace tandiq {

namespace {

// The main side of one enrolment. Runs on the event loop.
class Enrollment : public std::enable_shared_from_this<Enrollment> {
public:
    Enrollment(Stream<PcmChunk> audio, SharedCompletion stop)
        : audio_(std::move(audio)), stop_(std::move(stop)) {}

    // The enrolment's events; listening starts the worker. The controller
    // sees the enrolment weakly (the enrolment holds the controller); the
    // handle given out holds it, so one dropped unlistened frees it. Once
    // listened to, the listener holds it until it leaves. Called once.
    Stream<EnrollEvent> events(QString modelsDir, SherpaSpeakerIdService::WorkerStarter start) {
        events_.setOnListen([weak = weak_from_this(), modelsDir, start] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // This capture and the coroutine below hold the enrolment strongly, while the reply
            // and audio callbacks hold it weakly.
            self->events_.setOnCancel([self] { return self->cancel(); });
            detach(finishWhenStopped(self));
            try {
                start(modelsDir, self->replyPort());
            } catch (const std::exception& error) {
                // A worker that failed to start may never send Bye or Failed, so the stream is
                // ended here.
                self->events_.addError(SpeakerIdException(QString::fromUtf8(error.what())));
                self->end();
            }
        });
        return holdingProducer(events_.stream(), shared_from_this());
    }

private:
    // Takes the pointer by value so that the coroutine's frame owns the enrolment while it is
    // suspended.
    static QCoro::Task<> finishWhenStopped(std::shared_ptr<Enrollment> self) {
        co_await self->stop_.wait();
        self->finish();
    }

    // The worker calls this port from its own thread, so the reply is moved to the event loop
    // first, and the weak pointer is locked only there. The enrolment's fields therefore need no
    // lock.
    EnrollReplyPort replyPort() {
        return [weak = weak_from_this()](EnrollReply reply) {
            WorkerThreads::postToApplication([weak, reply = std::move(reply)]() mutable {
                if (const auto enrollment = weak.lock()) {
                    enrollment->onReply(std::move(reply));
                } else if (auto* ready = std::get_if<enroll_reply::Ready>(&reply)) {
                    // The enrolment went away before it got the port, so the Cancel is sent from
                    // here; otherwise the worker would be left waiting for requests.
                    ready->port->post(enroll_request::Cancel{});
                }
            });
        };
    }

    // Ends the recording on the caller's stop, an audio error or a reached limit. The flag lets
    // only the first call act, so a limit reached after the stop sends no second Finish. Without a
    // port yet, setting the flag is enough: onReply sends the Finish on Ready.
    void finish() {
        if (stopped_) {
            return;
        }
        stopped_ = true;
        detach(audioSubscription_.cancel());
        if (port_) {
            port_->post(enroll_request::Finish{});
        }
    }

    // Both flags are set before anything is posted, so events from replies still under way are
    // dropped and a later finish() does nothing.
    QCoro::Task<> cancel() {
        stopped_ = true;
        cancelled_ = true;
        if (port_) {
            port_->post(enroll_request::Cancel{});
        }
        // Copied into the coroutine's frame, so the await does not rely on the enrolment still
        // being there.
        Subscription audio = audioSubscription_;
        co_await audio.cancel();
    }

    // The enrolment is over: its events end, and so does the wait for the
    // caller's stop, whose suspended coroutine would otherwise keep the
    // enrolment alive for as long as the stop is never given.
    void end() {
        events_.close();
        stop_.complete();
    }

    void deliver(EnrollEvent event) {
        if (!cancelled_ && !events_.isClosed()) {
            events_.add(std::move(event));
        }
    }

    // Replies can arrive after the stream has closed and are then ignored. Ready has to be handled
    // before the others are of use, as it sets the port that finish() and the audio callback post
    // to.
    void onReply(EnrollReply reply) {
        if (events_.isClosed()) {
            return;
        }
        if (auto* ready = std::get_if<enroll_reply::Ready>(&reply)) {
            port_ = ready->port;
            // The stop or cancel came before the port existed. It is passed on now, Cancel taking
            // precedence, and the audio is never listened to.
            if (stopped_) {
                port_->post(cancelled_ ? EnrollRequest(enroll_request::Cancel{})
                                       : EnrollRequest(enroll_request::Finish{}));
                return;
            }
            deliver(EnrollStarted{});
            // Listening starts after port_ is set, so the callback can post without a null check,
            // and after EnrollStarted, so that event precedes any progress.
            audioSubscription_ = audio_.listen(
                [weak = weak_from_this()](const PcmChunk& chunk) {
                    const auto enrollment = weak.lock();
                    // Cancelling the subscription is asynchronous, so a chunk may still come after
                    // the Finish or Cancel was posted; it is dropped here.
                    if (enrollment && !enrollment->stopped_) {
                        enrollment->port_->post(enroll_request::AudioChunk{chunk});
                    }
                },
                [weak = weak_from_this()](std::exception_ptr error) {
                    const auto enrollment = weak.lock();
                    if (!enrollment) {
                        return;
                    }
                    QString text;
                    try {
                        // Rethrowing is how the message is taken out of an exception_ptr.
                        std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                        text = QString::fromUtf8(e.what());
                    } catch (...) {
                        text = u"Unknown error"_qs;
                    }
                    if (!enrollment->cancelled_) {
                        enrollment->events_.addError(SpeakerIdException(text));
                    }
                    // The error does not discard the audio already sent: the worker still gets its
                    // Finish, as after a normal stop.
                    enrollment->finish();
                });
        } else if (auto* progress = std::get_if<enroll_reply::Progress>(&reply)) {
            deliver(EnrollProgress{progress->speechSeconds, progress->totalSeconds});
            // Either limit is enough: 30 s of speech ends the recording after 40 s of audio, and
            // 75 s of audio ends it with only 12 s of speech.
            if (progress->speechSeconds >= SherpaSpeakerIdService::kEnoughSpeechSeconds ||
                progress->totalSeconds >= SherpaSpeakerIdService::kEnoughAudioSeconds) {
                finish();
            }
        } else if (auto* done = std::get_if<enroll_reply::Done>(&reply)) {
            deliver(EnrollDone{std::move(done->voiceprint)});
        } else if (auto* rejected = std::get_if<enroll_reply::Rejected>(&reply)) {
            // A position that matches no problem gives no event.
            if (const auto problem = enrollProblemAt(rejected->problem)) {
                deliver(EnrollRejected{*problem});
            }
        } else if (std::holds_alternative<enroll_reply::Bye>(reply)) {
            end();
        } else if (auto* failed = std::get_if<enroll_reply::Failed>(&reply)) {
            if (!cancelled_) {
                events_.addError(SpeakerIdException(failed->text));
            }
            end();
        }
    }

    Stream<PcmChunk> audio_;
    SharedCompletion stop_;
    StreamController<EnrollEvent> events_;
    // Null until Ready has arrived.
    EnrollRequestPort port_;
    Subscription audioSubscription_;
    // Set by finish() and by cancel(), so a cancelled enrolment is also a stopped one.
    bool stopped_ = false;
    bool cancelled_ = false;
};

}  // namespace

// An empty starter selects startEnrollWorker, which runs the worker on its own thread.
SherpaSpeakerIdService::SherpaSpeakerIdService(QString modelsDir, WorkerStarter startWorker)
    : modelsDir_(std::move(modelsDir)),
      startWorker_(startWorker ? std::move(startWorker) : WorkerStarter(startEnrollWorker)) {}

bool SherpaSpeakerIdService::available() const {
    return QFileInfo::exists(SpeakerEmbedder::speakerModelPath(modelsDir_));
}

// The local pointer may go out of scope on return, because the returned stream holds the
// enrolment. No work starts until that stream is listened to.
Stream<EnrollEvent> SherpaSpeakerIdService::enroll(Stream<PcmChunk> audio, SharedCompletion stop) {
    auto enrollment = std::make_shared<Enrollment>(std::move(audio), std::move(stop));
    return enrollment->events(modelsDir_, startWorker_);
}

}  // namespace tandiq
