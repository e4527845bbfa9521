/*
 * Presents a running practice session to its screen, from the questions to the report. show()
 * swaps in each new state and compares it with the one before, so that only the groups of
 * properties that differ raise their signal. User actions are forwarded to the cubit without
 * waiting for a result, and what they change is seen when the next state arrives.
 */
#include "features/practice/presentation/qml_practice_session.h"

#include <algorithm>
#include <utility>

#include "core/async/detach.h"
#include "core/error/new_error.h"

namespace tandiq::qml {

// QML's enums name the holder's in the same order.
static_assert(static_cast<int>(SessionPhase::failed) == PracticeSessionViewModel::Failed);
// phase() and voice() cast by number, so a value added to just one enum before its last must stop
// the build; the last ones are 6 for Failed and 5 for VoiceUnavailable.
static_assert(static_cast<int>(VoiceStatus::unavailable) ==
              PracticeSessionViewModel::VoiceUnavailable);

PracticeSessionViewModel::PracticeSessionViewModel(std::shared_ptr<PracticeSessionCubit> cubit,
                                                   QObject* parent)
    : VisitViewModel(parent),
      binding_(std::move(cubit), [this](const PracticeSessionState& state) { show(state); }),
      shown_(binding_.state()) {
    // show() refreshes the lines only when the report changes, so one already there at the start
    // is filled in here.
    reportLines_.show(shown_.report);
}

QString PracticeSessionViewModel::clockText(std::chrono::seconds remaining) {
    // Time below zero counts as zero: -5 seconds give "00:00", while 125 split into 2 and 5 and
    // give "02:05".
    const qint64 seconds = std::max<qint64>(0, remaining.count());
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString PracticeSessionViewModel::failure() const {
    return state().phase == SessionPhase::failed ? state().error.value_or(QString()) : QString();
}

void PracticeSessionViewModel::show(const PracticeSessionState& state) {
    const PracticeSessionState before = std::exchange(shown_, state);
    // Of the answers only their number is compared, as answeredCount() is all that reads them
    // here.
    if (before.phase != state.phase || before.error != state.error ||
        before.answered.size() != state.answered.size()) {
        Q_EMIT phaseChanged();
    }
    if (before.remaining != state.remaining || before.timeUp != state.timeUp) {
        Q_EMIT clockChanged();
    }
    if (before.current != state.current) {
        Q_EMIT questionChanged();
    }
    if (before.draft != state.draft) {
        Q_EMIT draftChanged();
    }
    if (before.voice != state.voice || before.muted != state.muted ||
        before.typing != state.typing) {
        Q_EMIT voiceChanged();
    }
    if (before.report != state.report) {
        reportLines_.show(state.report);
        Q_EMIT reportChanged();
    }
    const std::optional<QString> error = newError(before.error, state.error);
    // A failure shown with Retry is not a message too.
    if (error && state.phase != SessionPhase::failed) {
        showMessage(*error);
    }
}

void PracticeSessionViewModel::submit(const QString& text) {
    detach(binding_.cubit().submit(text));
}

void PracticeSessionViewModel::next() {
    detach(binding_.cubit().next());
}

void PracticeSessionViewModel::skip() {
    detach(binding_.cubit().skip());
}

void PracticeSessionViewModel::endEarly() {
    detach(binding_.cubit().endEarly());
}

void PracticeSessionViewModel::retry() {
    detach(binding_.cubit().retry());
}

void PracticeSessionViewModel::setTyping(bool on) {
    binding_.cubit().setTyping(on);
}

void PracticeSessionViewModel::toggleMute() {
    detach(binding_.cubit().toggleMute());
}

// The field also changes when it is given a new draft; that is no edit.
void PracticeSessionViewModel::updateDraft(const QString& text) {
    // Compares with the cubit's own state, not shown_, which holds the last state delivered.
    if (text != binding_.state().draft) {
        binding_.cubit().updateDraft(text);
    }
}

void PracticeSessionViewModel::appPaused() {
    binding_.cubit().appPaused();
}

void PracticeSessionViewModel::appResumed() {
    detach(binding_.cubit().appResumed());
}

}  // namespace tandiq::qml
