#include "features/live_assist/data/live_assist_repository_impl.h"

#include <QStringDecoder>

#include "core/async/detach.h"
#include "core/async/local_time.h"
#include "core/error/common_failures.h"
#include "core/error/exceptions.h"
#include "core/profile/profile_store.h"
#include "core/services/document_parser/document_file.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "features/live_assist/data/listen_period.h"
#include "features/live_assist/data/live_context.h"
#include "features/live_assist/data/live_failures.h"
#include "features/live_assist/data/prep_document.h"
#include "features/live_assist/data/saved.h"

namespace tandiq {

namespace {

constexpr qint64 kJobDescriptionMaxBytes = 2097152;

const QString kPrepKind = QStringLiteral("prep");

// A window step as a result: its error becomes the failure `prefix` + its text.
QCoro::Task<Result<Unit>> windowStep(QCoro::Task<> step, QString prefix) {
    std::exception_ptr error;
    try {
        co_await std::move(step);
        co_return unit;
    } catch (...) {
        error = std::current_exception();
    }
    co_return UnknownFailure(prefix + unknownFailureOf(error).message());
}

QCoro::Task<QString> buildContext(std::shared_ptr<AppDatabase> database,
                                  std::shared_ptr<LiveProfileCache> profiles, InterviewPrep prep,
                                  std::vector<EarlierAnswer> earlier, QStringList recentLines) {
    QCoro::Task<ProfileDocuments> read = readProfileDocuments(database);
    const ProfileDocuments documents = co_await std::move(read);
    const LiveProfile& profile = profiles->profileFor(documents);
    co_return liveContext(profile, prep, earlier, recentLines);
}

// One live answer: the request with its one rate-limit retry, the pieces
// passed on as they come, and the Q&A row once the reply has ended.
struct AnswerRun {
    StreamController<Result<QString>> out;
    QString question;
    QString buffer;
    bool cancelled = false;
    Subscription request;
    SharedCompletion attempt;
};

// How one attempt ended: with an error, or none for a complete reply (or a
// cancel). (A task cannot carry an exception_ptr as its value.)
struct AttemptOutcome {
    std::exception_ptr error;
};

// Sends the question once.
QCoro::Task<AttemptOutcome> attemptAnswer(std::shared_ptr<AnswerRun> run,
                                          std::shared_ptr<LlmService> llm, QString context) {
    run->attempt = SharedCompletion();
    SharedCompletion attempt = run->attempt;
    const std::weak_ptr<AnswerRun> weak = run;
    run->request = llm->answer(run->question, context)
                       .listen(
                           [weak](const QString& piece) {
                               const auto target = weak.lock();
                               if (!target || target->cancelled) {
                                   return;
                               }
                               if (!piece.isEmpty()) {
                                   target->buffer += piece;
                               }
                               target->out.add(Result<QString>(piece));
                           },
                           [attempt](std::exception_ptr error) mutable { attempt.fail(error); },
                           [attempt]() mutable { attempt.complete(); },
                           /*cancelOnError=*/true);
    try {
        co_await attempt.wait();
    } catch (...) {
        co_return AttemptOutcome{std::current_exception()};
    }
    co_return AttemptOutcome{};
}

QCoro::Task<> runAnswer(std::shared_ptr<AnswerRun> run, std::shared_ptr<AppDatabase> database,
                        std::shared_ptr<LiveProfileCache> profiles, std::shared_ptr<LlmService> llm,
                        std::shared_ptr<Sleeper> sleeper, std::shared_ptr<const Clock> clock,
                        std::optional<OpenSession> session, InterviewPrep prep,
                        std::vector<EarlierAnswer> earlier, QStringList recentLines) {
    const QDateTime askedAt = localNow(*clock);
    QString context;
    try {
        QCoro::Task<QString> build = buildContext(database, profiles, prep, earlier, recentLines);
        context = co_await std::move(build);
    } catch (...) {
        run->out.add(Result<QString>(liveFailureOf(std::current_exception())));
        run->out.close();
        co_return;
    }
    for (int retries = 0;; ++retries) {
        if (run->cancelled) {
            co_return;
        }
        QCoro::Task<AttemptOutcome> attempt = attemptAnswer(run, llm, context);
        const std::exception_ptr error = (co_await std::move(attempt)).error;
        if (run->cancelled) {
            co_return;
        }
        if (!error) {
            break;
        }
        const std::optional<std::chrono::milliseconds> wait =
            detail::rateLimitWait(error, retries, RateLimitRetry{});
        if (!wait) {
            run->out.add(Result<QString>(liveFailureOf(error)));
            run->out.close();
            co_return;
        }
        co_await sleeper->sleep(*wait);
    }
    if (session && !run->buffer.isEmpty()) {
        const QaPairsCompanion row = [&] {
            QaPairsCompanion pair =
                QaPairsCompanion::insert(session->id, run->question, run->buffer, localNow(*clock));
            pair.askedAt = std::optional<QDateTime>(askedAt);
            return pair;
        }();
        const std::shared_ptr<PeriodDatabase> db = session->database;
        QCoro::Task<qint64> insert = db->run(
            [db, row](DatabaseSession& s) { return s.insert(db->tables().qaPairs(), row); });
        co_await saved(std::move(insert));
    }
    run->out.close();
}

QCoro::Task<InterviewPrep> readPrep(std::shared_ptr<AppDatabase> database) {
    QCoro::Task<std::optional<ContextDocument>> read = database->selectSingleOrNull(
        database->contextDocuments(), where(QStringLiteral("\"kind\" = ?"), {kPrepKind}));
    const std::optional<ContextDocument> document = co_await std::move(read);
    co_return document ? decodePrep(document->content) : InterviewPrep{};
}

// The job description's text, or the failure the candidate reads.
QCoro::Task<Result<QString>> readJobFile(std::shared_ptr<DocumentParserService> parser,
                                         QString path) {
    const Result<QByteArray> read = readDocumentFile(
        path, kJobDescriptionMaxBytes, QStringLiteral("The file is larger than 2 MB."));
    if (read.isFailure()) {
        co_return read.failure();
    }
    const QByteArray& bytes = read.value();
    QString text;
    if (path.toLower().endsWith(QStringLiteral(".pdf"))) {
        try {
            QCoro::Task<QString> extract = parser->pdfText(bytes);
            text = co_await std::move(extract);
        } catch (const DocumentParseException&) {
            co_return StorageFailure(
                QStringLiteral("Could not read this PDF. Paste the JD instead."));
        }
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
        if (decoder.hasError()) {
            co_return StorageFailure(
                QStringLiteral("Could not open the file: The file is not valid UTF-8 text."));
        }
    }
    if (text.trimmed().isEmpty()) {
        co_return StorageFailure(
            QStringLiteral("No text found in this file. Paste the JD instead."));
    }
    co_return text.trimmed();
}

}  // namespace

LiveAssistRepositoryImpl::LiveAssistRepositoryImpl(Services services,
                                                   std::shared_ptr<const Clock> clock,
                                                   std::shared_ptr<Sleeper> sleeper)
    : services_(std::move(services)), clock_(std::move(clock)), sleeper_(std::move(sleeper)) {}

Stream<Result<ListenEvent>> LiveAssistRepositoryImpl::listen(InterviewPrep prep) {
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
    auto run = std::make_shared<AnswerRun>();
    run->question = std::move(question);
    const std::weak_ptr<AnswerRun> weak = run;
    run->out.setOnListen([weak, database = services_.database, profiles = profiles_,
                          llm = services_.llm, sleeper = sleeper_, clock = clock_,
                          openSession = openSession_, prep = std::move(prep),
                          earlier = std::move(earlier), recentLines = std::move(recentLines)] {
        if (const auto target = weak.lock()) {
            detach(runAnswer(target, database, profiles, llm, sleeper, clock, *openSession, prep,
                             earlier, recentLines));
        }
    });
    run->out.setOnCancel([weak] {
        if (const auto target = weak.lock()) {
            target->cancelled = true;
            detach(target->request.cancel());
            target->attempt.complete();
        }
    });
    return holdingProducer(run->out.stream(), run);
}

QCoro::Task<Result<InterviewPrep>> LiveAssistRepositoryImpl::loadPrep() {
    try {
        QCoro::Task<InterviewPrep> read = readPrep(services_.database);
        InterviewPrep prep = co_await std::move(read);
        co_return prep;
    } catch (...) {
        co_return InterviewPrep{};
    }
}

QCoro::Task<Result<Unit>> LiveAssistRepositoryImpl::savePrep(InterviewPrep prep) {
    std::exception_ptr error;
    try {
        QCoro::Task<qint64> write = services_.database->upsert(
            services_.database->contextDocuments(),
            ContextDocumentsCompanion::insert(kPrepKind, kPrepKind, encodePrep(prep),
                                              localNow(*clock_)));
        co_await std::move(write);
        co_return unit;
    } catch (...) {
        error = std::current_exception();
    }
    co_return StorageFailure(QStringLiteral("Could not save the interview prep: ") +
                             unknownFailureOf(error).message());
}

QCoro::Task<bool> LiveAssistRepositoryImpl::hasVoiceProfile() {
    QCoro::Task<std::optional<VoiceMatch>> match = services_.voiceProfile->match();
    const std::optional<VoiceMatch> found = co_await std::move(match);
    co_return found.has_value();
}

QCoro::Task<Result<QString>> LiveAssistRepositoryImpl::readJobDescription(QString path) {
    return readJobFile(services_.documentParser, std::move(path));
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
