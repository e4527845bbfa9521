/*
 * Puts a test at both ends of a listening session: events go in through the fake repository's
 * streams and the fake hotkeys, and results are read from the cubit's state. The methods that
 * drive it run the posted events before they return, so the state can be checked on the next line.
 * A session begins with startReady or listening, and reply and finish then pick an answer request
 * by its index.
 */
#pragma once

#include <gtest/gtest.h>

#include "features/live_assist/presentation/live_assist_cubit.h"
#include "live_fakes.h"
#include "live_holder.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq::test {

// The live holder over the fake repository, hotkeys and guard, with the real
// question detector.
struct LiveWorld {
    LiveWorld() {
        cubit = liveHolderOver(repository, hotkeys, guard);
        processPostedEvents();
    }
    // The close runs to its end here, while the fakes still exist, because members are destroyed
    // only after this body.
    ~LiveWorld() { runTask(cubit->close()); }

    const LiveAssistState& state() const { return cubit->state(); }

    static InterviewPrep readyPrep() {
        InterviewPrep prep;
        prep.noJobDescription = true;
        return prep;
    }

    // Starts a period with a prep that is ready.
    void startReady() {
        cubit->updatePrep(readyPrep());
        cubit->start();
        processPostedEvents();
    }
    void send(ListenEvent event) {
        repository->listening().add(Result<ListenEvent>(std::move(event)));
        processPostedEvents();
    }
    void listening() {
        startReady();
        send(ListeningReady{});
    }
    void failListen(const QString& message) {
        repository->listening().add(Result<ListenEvent>(AudioFailure(message)));
        processPostedEvents();
    }
    // Times are in seconds and decide whether two lines merge. Passing std::nullopt as the speaker
    // sends an unlabelled line.
    void hear(QString text, double start, double end,
              std::optional<SpeakerLabel> speaker = SpeakerLabel::interviewer) {
        send(Heard{std::move(text), speaker, start, end});
    }
    void press(HotkeyAction action) {
        hotkeys->press(action);
        processPostedEvents();
    }
    void reply(std::size_t request, QString piece) {
        repository->answers.at(request).reply.add(Result<QString>(std::move(piece)));
        processPostedEvents();
    }
    void finish(std::size_t request) {
        repository->answers.at(request).reply.close();
        processPostedEvents();
    }

    QStringList transcript() const {
        QStringList lines;
        for (const TranscriptLine& line : state().transcript) {
            lines.push_back(line.toString());
        }
        return lines;
    }
    QStringList questions() const {
        QStringList asked;
        for (const QaItem& card : state().items) {
            asked.push_back(card.question);
        }
        return asked;
    }

    // Members are destroyed in reverse order, so the cubit's pointer is released before those of
    // the fakes it was built over.
    std::shared_ptr<FakeLiveRepository> repository = std::make_shared<FakeLiveRepository>();
    std::shared_ptr<FakeHotkeys> hotkeys = std::make_shared<FakeHotkeys>();
    std::shared_ptr<CountingGuard> guard = std::make_shared<CountingGuard>();
    std::shared_ptr<LiveAssistCubit> cubit;
};

}  // namespace tandiq::test
