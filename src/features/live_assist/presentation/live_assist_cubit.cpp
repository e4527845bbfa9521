/*
 * Runs the live interview session: it turns heard lines into a transcript and answer cards, and
 * publishes each change as a new state. Listen events go through onListenEvent and onUtterance to
 * the question detector, which may open a card or ask an existing one again; each card's answer
 * then streams in under its id. Coroutines hold a shared pointer to the object across their waits,
 * while stream callbacks hold weak ones. Serial numbers tell a current stream from one it
 * replaced. Sessions begin in start() and end through stop(), fail() or leaveAccount(), and
 * close() comes last.
 */
#include "features/live_assist/presentation/live_assist_cubit.h"

#include <algorithm>

#include "core/async/detach.h"
#include "core/services/document_parser/document_file.h"

namespace tandiq {

namespace {

const QString kNotReady =
    QStringLiteral("Add a job description, or tick \"I don't have a job description\".");

// Awaits `task` and drops the result it ends with, a failed one too; an
// exception still propagates.
template <class Value>
QCoro::Task<> droppingResult(QCoro::Task<Value> task) {
    co_await std::move(task);
}

}  // namespace

// Set-up happens here rather than in the constructor because the callbacks need a weak pointer,
// which exists only once a shared pointer owns the object.
std::shared_ptr<LiveAssistCubit> LiveAssistCubit::create(
    UseCases useCases, std::shared_ptr<ListeningGuard> guard,
    std::shared_ptr<MicrophoneUse> microphone) {
    std::shared_ptr<LiveAssistCubit> cubit(
        new LiveAssistCubit(std::move(useCases), std::move(guard), microphone));
    const std::weak_ptr<LiveAssistCubit> weak = cubit;
    // The microphone object is shared and the cubit holds it too, so a strong capture here could
    // keep both alive for good. Once the cubit is gone the callback answers false.
    microphone->watchLiveListening([weak] {
        const auto self = weak.lock();
        return self && self->state().isActive();
    });
    cubit->hotkeys_ =
        cubit->useCases_.watchHotkeys->call().listen([weak](const HotkeyAction& action) {
            if (const auto self = weak.lock()) {
                self->onHotkey(action);
            }
        });
    detach(cubit->loadPrep());
    return cubit;
}

LiveAssistCubit::LiveAssistCubit(UseCases useCases, std::shared_ptr<ListeningGuard> guard,
                                 std::shared_ptr<MicrophoneUse> microphone)
    : Cubit(LiveAssistState{}),
      useCases_(std::move(useCases)),
      guard_(std::move(guard)),
      microphone_(std::move(microphone)) {}

// Does nothing while a session is active or the account is being left. The other refusals publish
// an error and leave the status as it was.
void LiveAssistCubit::start() {
    if (leaving_ || state().isActive()) {
        return;
    }
    const InterviewPrep prep = state().prep;
    if (!prep.readyToStart()) {
        publish({.error = kNotReady});
        return;
    }
    // Voice enrolment and live listening must not record at the same time.
    if (microphone_->enrolmentRecording()) {
        publish({.error = QString::fromUtf8(kMicrophoneEnrolling)});
        return;
    }
    // The session runs on the prep in hand; storing it only remembers it for
    // the next time, so starting neither waits for the store nor shows its
    // failure. A thrown exception is a fault rather than a failed store and
    // still reaches detach's report.
    detach(droppingResult(useCases_.saveInterviewPrep->call(prep)));
    detach(guard_->sessionStarted());
    // A QCoro task runs at once up to its first suspension, so answers_ is already emptied when
    // the new session goes on, and only the clean-ups finish later.
    detach(cancelAnswers());
    // Otherwise the first line of this session could be joined to the last one of the previous
    // session.
    pending_.reset();
    publish({.speechUnavailable = false,
             .status = LiveStatus::starting,
             .transcript = std::vector<TranscriptLine>{},
             .items = std::vector<QaItem>{}});

    // Numbers this listen stream. If it ends after a newer one has started, the serials differ and
    // the newer subscription is left in place.
    const quint64 serial = ++listenSerial_;
    const std::weak_ptr<LiveAssistCubit> weak = sharedFromThis<LiveAssistCubit>();
    listen_ = useCases_.startListening->call(prep).listen(
        [weak](const Result<ListenEvent>& event) {
            if (const auto self = weak.lock()) {
                self->onListenEvent(event);
            }
        },
        {},
        [weak, serial] {
            const auto self = weak.lock();
            if (self && self->listenSerial_ == serial) {
                self->listen_.reset();
            }
        });
}

// The guard is told only after the capture has been cancelled and the state is idle again.
QCoro::Task<> LiveAssistCubit::stop() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    co_await endListening();
    co_await guard_->sessionStopped();
}

void LiveAssistCubit::onListenEvent(const Result<ListenEvent>& event) {
    if (event.isFailure()) {
        detach(fail(event.failure()));
        return;
    }
    onHeard(event.value());
}

void LiveAssistCubit::onHeard(const ListenEvent& event) {
    if (std::holds_alternative<ListeningReady>(event)) {
        publish({.status = LiveStatus::listening});
    } else if (std::holds_alternative<ListeningCloudUnavailable>(event)) {
        publish({.speechUnavailable = true});
    } else {
        // A heard line shows that speech recognition works again, so the notice is withdrawn.
        if (state().speechUnavailable) {
            publish({.speechUnavailable = false});
        }
        onUtterance(std::get<Heard>(event));
    }
}

void LiveAssistCubit::onUtterance(const Heard& heard) {
    std::vector<TranscriptLine> lines = state().transcript;
    QuestionStep step = useCases_.detectQuestion->call(
        HeardLine{.heard = heard, .pending = pending_, .transcriptEmpty = lines.empty()});
    if (step.merges) {
        // A step merges only when the transcript was not empty, so there is a last line to
        // replace.
        lines.back() = step.line;
    } else {
        lines.push_back(step.line);
    }
    // Published before any question is asked, because answerRequest() reads the transcript from
    // the state.
    setTranscript(std::move(lines));
    if (step.ask == QuestionStep::Ask::newCard) {
        // Each step that asks something also carries a pending line, and one for the same card
        // carries its id, so neither dereference meets an empty optional. The new id is stored so
        // that a continuation asks this card again.
        step.pending->cardId = answer(step.line.text);
    } else if (step.ask == QuestionStep::Ask::sameCard) {
        reask(*step.pending->cardId, step.line.text);
    }
    pending_ = std::move(step.pending);
}

// Puts a new card in front and starts its answer, returning the id at once without waiting for the
// text. The card is published before streaming starts, because update() can only change a card
// that is already in the state.
int LiveAssistCubit::answer(QString text) {
    const int id = nextId_++;
    std::vector<QaItem> items;
    items.reserve(state().items.size() + 1);
    items.push_back(QaItem{id, text, QString(), AnswerStatus::streaming, std::nullopt});
    items.insert(items.end(), state().items.begin(), state().items.end());
    publish({.items = std::move(items)});
    streamAnswer(id, std::move(text));
    return id;
}

void LiveAssistCubit::streamAnswer(int id, QString question) {
    // One card can have several streams over time, so the id alone does not tell them apart.
    const quint64 serial = ++answerSerial_;
    const std::weak_ptr<LiveAssistCubit> weak = sharedFromThis<LiveAssistCubit>();
    Stream<Result<QString>> pieces = useCases_.generateAnswer->call(answerRequest(question));
    Subscription subscription = pieces.listen(
        [weak, id](const Result<QString>& piece) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (piece.isOk()) {
                const QString chunk = piece.value();
                // Each piece is appended to the card as it stands at that moment, so earlier
                // pieces are kept.
                self->update(id, [&chunk](const QaItem& card) {
                    QaItem next = card;
                    next.answer += chunk;
                    return next;
                });
            } else {
                const QString message = piece.failure().message();
                self->update(id, [&message](const QaItem& card) {
                    QaItem next = card;
                    next.status = AnswerStatus::failed;
                    next.error = message;
                    return next;
                });
            }
        },
        {},
        [weak, id, serial] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            const auto found = self->answers_.find(id);
            // After reask() the entry may belong to a newer stream; only the stream that made it
            // may erase it.
            if (found != self->answers_.end() && found->second.serial == serial) {
                self->answers_.erase(found);
            }
            self->update(id, [](const QaItem& card) {
                QaItem next = card;
                // A failed card stays failed when its stream ends; only one still streaming
                // becomes done.
                if (next.status == AnswerStatus::streaming) {
                    next.status = AnswerStatus::done;
                }
                return next;
            });
        });
    answers_[id] = AnswerStream{std::move(subscription), serial};
}

// Replaces the card with this id and keeps the error on show. An id without a card changes
// nothing, as when the cards were cleared while its answer was still streaming, and a closed cubit
// ignores the call.
void LiveAssistCubit::update(int id, const std::function<QaItem(const QaItem&)>& change) {
    if (isClosed()) {
        return;
    }
    std::vector<QaItem> items = state().items;
    for (QaItem& card : items) {
        if (card.id == id) {
            card = change(card);
        }
    }
    publish({.items = std::move(items), .error = ErrorChange::keep()});
}

// Cancels the card's running answer, if there is one, then empties the card and streams into it
// again. The card keeps its id and place, so a question that grew from a continuation does not
// leave two cards behind.
void LiveAssistCubit::reask(int id, QString question) {
    const auto found = answers_.find(id);
    if (found != answers_.end()) {
        detach(found->second.subscription.cancel());
        answers_.erase(found);
    }
    update(id, [&question, id](const QaItem&) {
        return QaItem{id, question, QString(), AnswerStatus::streaming, std::nullopt};
    });
    streamAnswer(id, std::move(question));
}

void LiveAssistCubit::reanswer() {
    if (!state().items.empty()) {
        // Copied because reask() publishes a new list of items, which could leave a reference into
        // the old one dangling.
        const QaItem newest = state().items.front();
        reask(newest.id, newest.question);
    }
}

// Asks the pending line although the detector opened no card for it, for example one from an
// unknown speaker. Once the line has a card, another press does nothing, and a later continuation
// goes to that card.
void LiveAssistCubit::answerLatest() {
    if (state().status == LiveStatus::listening && pending_ && !pending_->cardId) {
        const QString text = pending_->text;
        const int id = answer(text);
        if (pending_) {
            pending_->cardId = id;
        }
    }
}

GenerateAnswerParams LiveAssistCubit::answerRequest(const QString& question) const {
    return GenerateAnswerParams{.question = question,
                                .prep = state().prep,
                                .earlier = earlier(),
                                .recentLines = recentLines(question)};
}

// Cards are stored newest first, so the search stops at the newest finished ones and the result is
// turned round to run oldest first. With a limit of 2, card 5 still streaming and cards 4, 3 and 2
// done, it returns 3 and then 4.
std::vector<EarlierAnswer> LiveAssistCubit::earlier() const {
    std::vector<EarlierAnswer> kept;
    for (const QaItem& card : state().items) {
        if (card.status == AnswerStatus::done) {
            kept.push_back(EarlierAnswer{card.answer, card.question});
            if (kept.size() == kEarlierAnswers) {
                break;
            }
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// Leaves out lines equal to the question, which is sent separately, and keeps the latest of the
// rest in spoken order. With a limit of 6, ten remaining lines are cut from index 4 on.
QStringList LiveAssistCubit::recentLines(const QString& question) const {
    QStringList texts;
    for (const TranscriptLine& line : state().transcript) {
        if (line.text != question) {
            texts.push_back(line.text);
        }
    }
    return texts.size() > kRecentLines ? texts.mid(texts.size() - kRecentLines) : texts;
}

// Drops the oldest lines beyond the limit, so a long interview does not make each published state
// larger and larger.
void LiveAssistCubit::setTranscript(std::vector<TranscriptLine> lines) {
    if (lines.size() > LiveAssistState::kMaxTranscriptLines) {
        lines.erase(lines.begin(), lines.end() - LiveAssistState::kMaxTranscriptLines);
    }
    publish({.transcript = std::move(lines)});
}

void LiveAssistCubit::onHotkey(HotkeyAction action) {
    // Practice mode switches the hotkeys off, and presses made meanwhile are dropped, not queued.
    if (!hotkeysOn_) {
        return;
    }
    switch (action) {
        case HotkeyAction::toggleListening:
            if (state().isActive()) {
                detach(stop());
            } else {
                start();
            }
            break;
        case HotkeyAction::answerLatest:
            answerLatest();
            break;
        case HotkeyAction::reanswer:
            reanswer();
            break;
        case HotkeyAction::toggleWindow:
            detach(toggleWindow());
            break;
    }
}

QCoro::Task<> LiveAssistCubit::toggleWindow() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    QCoro::Task<Result<Unit>> toggle = useCases_.toggleAnswerWindow->call();
    const Result<Unit> toggled = co_await std::move(toggle);
    if (toggled.isFailure()) {
        publish({.error = toggled.failure().message()});
    }
}

// A listen subscription started while the old one was being cancelled stays.
QCoro::Task<> LiveAssistCubit::cancelListening() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    if (listen_) {
        const quint64 serial = listenSerial_;
        // A copy, because start() may replace listen_ during the wait; the serial check then
        // leaves the new subscription alone.
        Subscription running = *listen_;
        co_await running.cancel();
        if (listenSerial_ == serial) {
            listen_.reset();
        }
    }
}

// Every stream stops delivering at once; the clean-ups are awaited in turn.
QCoro::Task<> LiveAssistCubit::cancelAnswers() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    // Taken out of the member first, so answers started during the waits below go into an empty
    // map and are not cancelled.
    std::map<int, AnswerStream> running = std::move(answers_);
    answers_.clear();
    std::vector<QCoro::Task<>> cleanUps;
    cleanUps.reserve(running.size());
    for (auto& [id, answer] : running) {
        cleanUps.push_back(answer.subscription.cancel());
    }
    for (QCoro::Task<>& cleanUp : cleanUps) {
        co_await std::move(cleanUp);
    }
}

// Stops the capture before the failure is shown. Unlike endListening(), it leaves the transcript
// and the cards in place, so the user can still read them.
QCoro::Task<> LiveAssistCubit::fail(Failure failure) {
    const auto self = sharedFromThis<LiveAssistCubit>();
    co_await cancelListening();
    detach(guard_->sessionStopped());
    publish(
        {.speechUnavailable = false, .status = LiveStatus::failure, .error = failure.message()});
}

// Clears the session's transcript, cards and pending line once the capture has been cancelled. It
// does not tell the guard; stop() and leaveAccount() do that.
QCoro::Task<> LiveAssistCubit::endListening() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    co_await cancelListening();
    pending_.reset();
    publish({.speechUnavailable = false,
             .status = LiveStatus::idle,
             .transcript = std::vector<TranscriptLine>{},
             .items = std::vector<QaItem>{}});
}

QCoro::Task<> LiveAssistCubit::toggleCompact() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    // Fixed before the wait, so the published value is the one the window was asked for. On
    // failure the mode stays as it was.
    const bool target = !state().compact;
    QCoro::Task<Result<Unit>> resize = useCases_.setCompactWindow->call(target);
    const Result<Unit> resized = co_await std::move(resize);
    if (resized.isFailure()) {
        publish({.error = resized.failure().message()});
    } else {
        publish({.compact = target});
    }
}

void LiveAssistCubit::updatePrep(InterviewPrep prep) {
    publish({.prep = std::move(prep)});
}

QCoro::Task<> LiveAssistCubit::attachJobDescription(QString path) {
    const auto self = sharedFromThis<LiveAssistCubit>();
    const QString fileName = documentFileName(path);
    QCoro::Task<Result<QString>> read = useCases_.readJobDescription->call(path);
    const Result<QString> text = co_await std::move(read);
    if (text.isFailure()) {
        publish({.error = text.failure().message()});
        co_return;
    }
    // Read after the file has been loaded, so edits made to the prep during the wait are kept. A
    // failed read returns earlier and leaves the prep untouched.
    InterviewPrep prep = state().prep;
    prep.jobDescription = text.value();
    prep.jobDescriptionFile = fileName;
    // A given description and the tick for having none exclude each other.
    prep.noJobDescription = false;
    publish({.prep = std::move(prep)});
}

QCoro::Task<> LiveAssistCubit::refreshVoiceProfile() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    QCoro::Task<bool> ask = useCases_.hasVoiceProfile->call();
    const bool has = co_await std::move(ask);
    // The cubit may have been closed during the wait, and an unchanged answer needs no new state.
    if (!isClosed() && has != state().hasVoiceProfile) {
        publish({.hasVoiceProfile = has, .error = ErrorChange::keep()});
    }
}

QCoro::Task<> LiveAssistCubit::loadPrep() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    QCoro::Task<Result<InterviewPrep>> load = useCases_.loadInterviewPrep->call();
    // A failed load counts as an empty prep and shows no error; a thrown exception still reaches
    // the caller.
    const InterviewPrep prep = (co_await std::move(load)).valueOr(InterviewPrep{});
    QCoro::Task<bool> ask = useCases_.hasVoiceProfile->call();
    const bool has = co_await std::move(ask);
    if (!isClosed()) {
        publish({.hasVoiceProfile = has, .prep = prep, .error = ErrorChange::keep()});
    }
}

// Capture is taken up again only if the guard reports an interruption and a listen stream still
// exists. The caller learns of the interruption either way.
QCoro::Task<bool> LiveAssistCubit::appResumed() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    QCoro::Task<bool> ask = guard_->appResumed();
    const bool interrupted = co_await std::move(ask);
    if (interrupted && !isClosed() && listen_) {
        useCases_.startListening->resume();
    }
    co_return interrupted;
}

QCoro::Task<> LiveAssistCubit::setPracticeMode(bool practice) {
    const auto self = sharedFromThis<LiveAssistCubit>();
    // Set before the wait, so a hotkey cannot start a new session while the old one is stopping.
    // Leaving practice mode only turns the hotkeys back on.
    hotkeysOn_ = !practice;
    if (practice && state().isActive()) {
        co_await stop();
    }
}

QCoro::Task<> LiveAssistCubit::leaveAccount() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    // Set first, so start() refuses during the waits below; restart() lifts it.
    leaving_ = true;
    co_await cancelAnswers();
    // Noted before endListening() clears listen_, so the guard is told only about a session that
    // was really running.
    const bool wasListening = listen_.has_value();
    co_await endListening();
    if (wasListening) {
        co_await guard_->sessionStopped();
    }
}

// Loads the prep again for the next account. start() keeps refusing until that is over, so no
// session runs on the previous account's prep.
QCoro::Task<> LiveAssistCubit::restart() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    std::exception_ptr error;
    try {
        co_await loadPrep();
    } catch (...) {
        error = std::current_exception();
    }
    // The new account is entered whether or not its prep could be read: a
    // failed read must not leave the holder refusing every start. The error
    // still goes to whoever restarted it.
    leaving_ = false;
    if (error) {
        std::rethrow_exception(error);
    }
}

// Cancels the inputs before the states are closed: hotkeys first, so that no press starts a new
// session, then listening and the answers.
QCoro::Task<> LiveAssistCubit::close() {
    const auto self = sharedFromThis<LiveAssistCubit>();
    co_await hotkeys_.cancel();
    if (listen_) {
        Subscription running = *listen_;
        // Emptied before the wait, so appResumed() finds no stream to resume while the capture is
        // being cancelled.
        listen_.reset();
        co_await running.cancel();
    }
    co_await cancelAnswers();
    closeStates();
}

}  // namespace tandiq
