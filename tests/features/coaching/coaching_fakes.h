#pragma once

#include <QDateTime>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/detach.h"
#include "core/async/shared_completion.h"
#include "core/database/app_database.h"
#include "core/error/exceptions.h"
#include "core/services/llm/llm_service.h"
#include "core/services/speaker_id/voice_profile.h"
#include "core/services/speech_to_text/speech_to_text_service.h"

namespace tandiq::test {

// Speech recognition cannot run a real model here: this one reads the whole
// audio it is given, and when asked to flush says the utterances the test
// set, then SttFlushed. The flush, the end of a cancel and a failure are the
// test's to hold or cause.
class ScriptedSpeech : public SpeechToTextService {
public:
    Stream<SttEvent> transcribe(Stream<PcmChunk> audio,
                                std::optional<Stream<std::monostate>> flushes, SttSource source,
                                std::optional<VoiceMatch> voice) override {
        sources.push_back(source);
        voices.push_back(voice);
        ++started;
        StreamController<SttEvent> events;
        auto subscriptions = std::make_shared<std::vector<Subscription>>();
        events.setOnListen([this, events, audio, flushes, subscriptions]() mutable {
            subscriptions->push_back(
                audio.listen([this](const PcmChunk& chunk) { bytesRead += chunk.size(); }));
            if (flushes) {
                subscriptions->push_back(
                    flushes->listen([this, events](const std::monostate&) mutable {
                        ++flushRequests;
                        flushed = events;
                        if (!holdFlush) {
                            sayAll();
                        }
                    }));
            }
        });
        events.setOnCancel([this, subscriptions]() -> QCoro::Task<> {
            ++cancels;
            if (cancelGate) {
                co_await cancelGate->wait();
            }
            for (Subscription& subscription : *subscriptions) {
                co_await subscription.cancel();
            }
        });
        current = events;
        return events.stream();
    }

    // Says the utterances and SttFlushed on the flushed stream.
    void sayAll() {
        if (failWith) {
            flushed->addError(SpeechToTextException(*failWith));
            return;
        }
        for (const SttUtterance& utterance : utterances) {
            flushed->add(utterance);
        }
        flushed->add(SttFlushed{});
    }

    std::vector<SttUtterance> utterances;
    bool holdFlush = false;
    std::optional<QString> failWith;
    std::optional<SharedCompletion> cancelGate;
    std::optional<StreamController<SttEvent>> current;
    std::optional<StreamController<SttEvent>> flushed;
    std::vector<SttSource> sources;
    std::vector<std::optional<VoiceMatch>> voices;
    int started = 0;
    int flushRequests = 0;
    int cancels = 0;
    qint64 bytesRead = 0;
};

// The AI endpoint: every task request is kept; each is answered by the
// test's `reply` function at once, or held until the test answers it.
class ScriptedCoachLlm : public LlmService {
public:
    struct Request {
        QString task;
        QString context;
    };

    QCoro::Task<> warmUp() override { co_return; }
    Stream<QString> answer(QString, QString) override { return Stream<QString>::empty(); }
    QCoro::Task<QString> practice(QString task, QString context) override {
        requests.push_back(Request{task, context});
        if (hold || holdTask == task) {
            SharedCompletion gate;
            gates.push_back(gate);
            co_await gate.wait();
        }
        if (!failures.empty()) {
            std::exception_ptr error = failures.front();
            failures.pop_front();
            std::rethrow_exception(error);
        }
        QString text = reply(task, context);
        co_return text;
    }
    Stream<QString> summarize(QString) override { return Stream<QString>::empty(); }
    QCoro::Task<QString> extractResumeSkills(QString) override { co_return QString(); }
    QCoro::Task<QString> transcribeAudio(QByteArray, QString) override { co_return QString(); }

    // Lets the held requests go on.
    void release() {
        auto held = std::move(gates);
        gates.clear();
        for (SharedCompletion& gate : held) {
            gate.complete();
        }
    }
    int count(const QString& task) const {
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(),
                          [&task](const Request& r) { return r.task == task; }));
    }

    std::function<QString(const QString&, const QString&)> reply;
    std::deque<std::exception_ptr> failures;
    bool hold = false;
    // Holds only the requests of this task.
    std::optional<QString> holdTask;
    std::vector<SharedCompletion> gates;
    std::vector<Request> requests;
};

class GatedVoiceProfile : public VoiceProfile {
public:
    QCoro::Task<std::optional<VoiceMatch>> match() override {
        ++asked;
        if (gate) {
            co_await gate->wait();
        }
        std::optional<VoiceMatch> answer = stored;
        co_return answer;
    }
    std::optional<VoiceMatch> stored;
    std::optional<SharedCompletion> gate;
    int asked = 0;
};

// Holds the database worker in a job of its own until released, so the jobs
// sent after it wait: lets a test act while a step of the code under test is
// sent but not yet run.
class DatabaseStall {
public:
    explicit DatabaseStall(AppDatabase& database) {
        std::shared_future<void> released = release_.get_future().share();
        detach(database.run(
            [released](DatabaseSession&) { released.wait_for(std::chrono::seconds(30)); }));
    }
    ~DatabaseStall() { release(); }
    void release() {
        if (!released_) {
            released_ = true;
            release_.set_value();
        }
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};

}  // namespace tandiq::test
