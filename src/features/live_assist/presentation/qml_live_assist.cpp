/*
 * Connects the live-assist and review cubits to QML: states come in through two bindings, and
 * calls from QML go out to the live-assist cubit. Each new live-assist state passes through
 * show(), which swaps the shown copy, signals the property groups that differ and refreshes both
 * list models. Status and prep getters read that copy, while review getters read their binding
 * directly. Prep edits start from the cubit's state instead, since the copy can lag behind it.
 */
#include "features/live_assist/presentation/qml_live_assist.h"

#include <QJSEngine>
#include <QQmlEngine>

#include "core/async/detach.h"
#include "core/di/service_scope.h"
#include "core/error/new_error.h"

namespace tandiq::qml {
namespace {

// By-value parameters live in the coroutine frame, so both stay valid across the co_await after
// the QML call has returned.
QCoro::Task<> answerResumed(std::shared_ptr<LiveAssistCubit> cubit, QJSValue answered) {
    const bool interrupted = co_await cubit->appResumed();
    if (answered.isCallable()) {
        answered.call({QJSValue(interrupted)});
    }
}

}  // namespace

LiveAssist::LiveAssist(std::shared_ptr<LiveAssistCubit> cubit,
                       std::shared_ptr<ReviewNoticeCubit> review, QObject* parent)
    : QObject(parent),
      binding_(std::move(cubit), [this](const LiveAssistState& state) { show(state); }),
      review_(std::move(review), [this](const ReviewNotice&) { Q_EMIT reviewChanged(); }),
      shown_(binding_.state()) {
    cards_.apply(shown_.items);
    transcript_.apply(shown_.transcript);
}

LiveAssist* LiveAssist::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "LiveAssist");
    if (!locator) {
        return nullptr;
    }
    // Without the wiring that feeds it, the notice simply stays empty.
    std::shared_ptr<ReviewNoticeCubit> review = locator->isRegistered<ReviewNoticeCubit>()
                                                    ? locator->get<ReviewNoticeCubit>()
                                                    : ReviewNoticeCubit::create();
    return new LiveAssist(locator->get<LiveAssistCubit>(), std::move(review));
}

void LiveAssist::show(const LiveAssistState& state) {
    // The copy is replaced before any signal, because handlers re-read properties through it; the
    // old state is kept for the comparisons. The models are updated after the status and prep
    // signals, so their handlers still see the earlier rows.
    const LiveAssistState before = std::exchange(shown_, state);
    if (before.status != state.status || before.speechUnavailable != state.speechUnavailable ||
        before.compact != state.compact) {
        Q_EMIT statusChanged();
    }
    // readyToStart and hasJobDescription derive from the prep, so comparing it whole covers them.
    if (before.prep != state.prep || before.hasVoiceProfile != state.hasVoiceProfile) {
        Q_EMIT prepChanged();
    }
    cards_.apply(state.items);
    transcript_.apply(state.transcript);
    if (const std::optional<QString> error = newError(before.error, state.error)) {
        Q_EMIT errorRaised(*error);
    }
}

LiveAssist::Status LiveAssist::status() const {
    switch (state().status) {
        case LiveStatus::idle:
            return Idle;
        case LiveStatus::starting:
            return Starting;
        case LiveStatus::listening:
            return Listening;
        case LiveStatus::failure:
            return Failure;
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new status is unhandled.
    return Idle;
}

LiveAssist::Round LiveAssist::round() const {
    switch (prep().round) {
        case InterviewRound::hr:
            return Hr;
        case InterviewRound::technical:
            return Technical;
        case InterviewRound::managerial:
            return Managerial;
        case InterviewRound::other:
            return Other;
    }
    return Technical;
}

// A running review hides an earlier finished one, even while its session id is still held.
bool LiveAssist::reviewReady() const {
    return !reviewing() && review_.state().finishedSessionId.has_value();
}

// Session 42 gives "/history/42"; no finished session gives an empty string.
QString LiveAssist::reviewLocation() const {
    const std::optional<qint64> session = review_.state().finishedSessionId;
    return session ? QStringLiteral("/history/%1").arg(*session) : QString();
}

bool LiveAssist::reviewHasScore() const {
    return review_.state().finishedScore.has_value();
}

// Reads 0 both for a missing score and for a score of zero; reviewHasScore() tells them apart.
double LiveAssist::reviewScore() const {
    return review_.state().finishedScore.value_or(0);
}

void LiveAssist::start() {
    binding_.cubit().start();
}

void LiveAssist::stop() {
    detach(binding_.cubit().stop());
}

void LiveAssist::toggleCompact() {
    detach(binding_.cubit().toggleCompact());
}

void LiveAssist::answer(const QString& text) {
    binding_.cubit().answer(text);
}

void LiveAssist::updatePrep(const std::function<void(InterviewPrep&)>& change) {
    // From the holder's prep, not the one shown: two edits before the next
    // state arrives both count.
    InterviewPrep prep = binding_.state().prep;
    change(prep);
    binding_.cubit().updatePrep(std::move(prep));
}

void LiveAssist::setCompany(const QString& company) {
    updatePrep([&](InterviewPrep& prep) { prep.company = company; });
}

void LiveAssist::setRole(const QString& role) {
    updatePrep([&](InterviewPrep& prep) { prep.role = role; });
}

void LiveAssist::setRound(Round round) {
    // Indexed by Round, so the order must match that enum: Technical is 1 and picks the second
    // entry.
    static constexpr InterviewRound kRounds[] = {InterviewRound::hr, InterviewRound::technical,
                                                 InterviewRound::managerial, InterviewRound::other};
    updatePrep([&](InterviewPrep& prep) { prep.round = kRounds[round]; });
}

void LiveAssist::setJobDescription(const QString& text) {
    updatePrep([&](InterviewPrep& prep) {
        prep.jobDescription = text;
        // Text set here no longer comes from a file, so the file name must go with the old text.
        prep.jobDescriptionFile.reset();
    });
}

void LiveAssist::removeJobDescription() {
    setJobDescription(QString());
}

void LiveAssist::setNoJobDescription(bool none) {
    updatePrep([&](InterviewPrep& prep) { prep.noJobDescription = none; });
}

void LiveAssist::setUseVoiceProfile(bool use) {
    updatePrep([&](InterviewPrep& prep) { prep.useVoiceProfile = use; });
}

void LiveAssist::attachJobDescription(const QUrl& file) {
    // A choice without a local path counts as a cancel.
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    if (path.isEmpty()) {
        return;
    }
    detach(binding_.cubit().attachJobDescription(path));
}

void LiveAssist::refreshVoiceProfile() {
    detach(binding_.cubit().refreshVoiceProfile());
}

void LiveAssist::appPaused() {
    binding_.cubit().appPaused();
}

// Passes the shared pointer, so the cubit outlives the wait even if this object is destroyed
// first.
void LiveAssist::appResumed(const QJSValue& answered) {
    detach(answerResumed(binding_.cubitPtr(), answered));
}

}  // namespace tandiq::qml
