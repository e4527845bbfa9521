/*
 * Hands each live-assist request to the part of the data layer that does the work, adding the
 * services, the clock and the shared state it needs. Listening and answering meet in one place:
 * both get the same openSession_ pointer, so the session a listening period puts there is the one
 * an answer asked meanwhile is stored under. The prep, job description and window calls leave no
 * state behind here; errors of a window step are turned into failures by one shared helper.
 */
#include "features/live_assist/data/live_assist_repository_impl.h"

#include "core/async/detach.h"
#include "core/async/local_time.h"
#include "core/error/common_failures.h"
#include "features/live_assist/data/job_description_file.h"
#include "features/live_assist/data/listen_period.h"
#include "features/live_assist/data/live_answer.h"
#include "features/live_assist/data/prep_store.h"

namespace tandiq {

namespace {

// A window step as a result: its error becomes the failure `prefix` + its text.
QCoro::Task<Result<Unit>> windowStep(QCoro::Task<> step, QString prefix) {
    // Set only when the step throws. The success path has returned by then, so the failure below
    // is never built from a null pointer.
    std::exception_ptr error;
    try {
        co_await std::move(step);
        co_return unit;
    } catch (...) {
        error = std::current_exception();
    }
    co_return unknownFailureOf(error, {.prefix = std::move(prefix)});
}

}  // namespace

LiveAssistRepositoryImpl::LiveAssistRepositoryImpl(Services services,
                                                   std::shared_ptr<const Clock> clock,
                                                   std::shared_ptr<Sleeper> sleeper)
    : services_(std::move(services)), clock_(std::move(clock)), sleeper_(std::move(sleeper)) {}

Stream<Result<ListenEvent>> LiveAssistRepositoryImpl::listen(InterviewPrep prep) {
    // Detached rather than awaited, so the stream is returned without waiting for the warm-up to
    // end.
    detach(services_.llm->warmUp());
    return ListenPeriod::open(
        ListenPeriod::Inputs{
            .loopcatch = services_.loopcatch,
            .speechToText = services_.speechToText,
            .micRecording = services_.micRecording,
            .voiceProfile = services_.voiceProfile,
            .database = services_.database,
            .clock = clock_,
            .openSession = openSession_,
        },
        std::move(prep));
}

Stream<Result<QString>> LiveAssistRepositoryImpl::answer(QString question, InterviewPrep prep,
                                                         std::vector<EarlierAnswer> earlier,
                                                         QStringList recentLines) {
    // The profile cache goes along with each answer, so a question over unchanged documents reuses
    // the profile made for an earlier one.
    return liveAnswer(
        LiveAnswerInputs{
            .database = services_.database,
            .profiles = profiles_,
            .llm = services_.llm,
            .sleeper = sleeper_,
            .clock = clock_,
            .openSession = openSession_,
        },
        std::move(question), std::move(prep), std::move(earlier), std::move(recentLines));
}

QCoro::Task<Result<InterviewPrep>> LiveAssistRepositoryImpl::loadPrep() {
    return loadStoredPrep(services_.database);
}

QCoro::Task<Result<Unit>> LiveAssistRepositoryImpl::savePrep(InterviewPrep prep) {
    // The time is taken here, at the call, so the stamp tells when the save was asked for and not
    // when the write ended.
    return storePrep(services_.database, std::move(prep), localNow(*clock_));
}

// Looks up the match itself and keeps only whether there is one. The return type has no place for
// a failure, so an exception from the lookup reaches whoever awaits this.
QCoro::Task<bool> LiveAssistRepositoryImpl::hasVoiceProfile() {
    QCoro::Task<std::optional<VoiceMatch>> match = services_.voiceProfile->match();
    const std::optional<VoiceMatch> found = co_await std::move(match);
    co_return found.has_value();
}

QCoro::Task<Result<QString>> LiveAssistRepositoryImpl::readJobDescription(QString path) {
    return readJobDescriptionFile(services_.documentParser, std::move(path));
}

QCoro::Task<Result<Unit>> LiveAssistRepositoryImpl::setCompact(bool compact) {
    return windowStep(services_.answerWindow->setCompact(compact),
                      QStringLiteral("Could not resize the window: "));
}

QCoro::Task<Result<Unit>> LiveAssistRepositoryImpl::toggleWindowVisible() {
    return windowStep(services_.answerWindow->toggleVisible(),
                      QStringLiteral("Could not hide or show the window: "));
}

}  // namespace tandiq
