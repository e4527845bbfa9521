/*
 * Carries out the profile's reads and writes against the app database. The public methods pass
 * shared pointers to free coroutines, which hold them while they wait and so do not need the
 * repository object itself. A write is followed by a fresh read, so the caller gets the profile as
 * stored. guarded turns the exceptions of simple operations into failures, while upload and
 * analyze also report failures of their own.
 */
#include "features/profile/data/profile_repository_impl.h"

#include <algorithm>

#include "core/error/common_failures.h"
#include "core/error/exceptions.h"
#include "core/profile/profile_store.h"
#include "core/services/document_parser/document_file.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"
#include "features/profile/data/resume_file.h"

namespace tandiq {
namespace {

using Database = std::shared_ptr<AppDatabase>;

// Raised when an eleventh story would be added; the guard shows it.
class TooManyStories : public std::exception {
public:
    // guarded catches this by type and words its own message, so this text does not reach the
    // result.
    const char* what() const noexcept override { return "too many stories"; }
};

SqlCondition kindIs(const char16_t* kind) {
    return where(QStringLiteral("\"kind\" = ?"), {documentKind(kind)});
}

// Drops the count of deleted rows, so the caller cannot tell whether there was one. The plain task
// also lets writeYears choose between this and putProfileDocument in one expression.
QCoro::Task<> remove(Database database, const char16_t* kind) {
    QCoro::Task<qint64> write = database->deleteWhere(database->contextDocuments(), kindIs(kind));
    co_await std::move(write);
}

// Whether the stored years were typed by the candidate.
QCoro::Task<bool> userSetYears(Database database) {
    QCoro::Task<std::optional<ContextDocument>> read = database->selectSingleOrNull(
        database->contextDocuments(), kindIs(kExperienceYearsDocument));
    const std::optional<ContextDocument> years = co_await std::move(read);
    // The document's name, not its content, records where the years came from. Without a row the
    // answer is false.
    co_return years && years->name == QStringView(kYearsTypedByCandidate);
}

// The profile an operation gives, or its error as a StorageFailure.
QCoro::Task<Result<Profile>> guarded(QCoro::Task<Profile> operation) {
    std::exception_ptr error;
    try {
        // The operation has already begun when it is passed in, as QCoro tasks start at once. What
        // it throws is kept in the task and comes out at this co_await, inside the try.
        Profile profile = co_await std::move(operation);
        // The handler for TooManyStories has to stay before the one for std::exception, its base,
        // or its message would be lost.
        co_return profile;
    } catch (const TooManyStories&) {
        co_return StorageFailure(
            QStringLiteral("You can keep up to 10 stories. Delete one first."));
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    co_return profileStorageFailure(error);
}

QCoro::Task<Profile> writeSkills(Database database, std::vector<Skill> skills) {
    QCoro::Task<> write = writeProfileSkills(database, std::move(skills));
    co_await std::move(write);
    Profile profile = co_await readProfile(database);
    co_return profile;
}

QCoro::Task<Profile> writeResume(Database database, QString name, QString text) {
    // One transaction: the new résumé never stands beside the old one's skills.
    QCoro::Task<> write = database->transaction(
        [table = database->contextDocuments(),
         resume = profileDocument(kResumeDocument, std::move(name), std::move(text))](
            DatabaseSession& session) {
            session.upsert(table, resume);
            // Skills belong to the résumé they were found in, so they go with it until they are
            // analysed or saved again. Stories, notes and years are not touched.
            session.deleteWhere(table, kindIs(kSkillsDocument));
        });
    co_await std::move(write);
    Profile profile = co_await readProfile(database);
    co_return profile;
}

QCoro::Task<Result<Profile>> upload(Database database,
                                    std::shared_ptr<DocumentParserService> parser, QString path) {
    // path is copied here, not moved, because the stored document's name is taken from it below.
    QCoro::Task<Result<QString>> read = readResumeText(std::move(parser), path);
    const Result<QString> text = co_await std::move(read);
    // A file that cannot be read ends the upload before any write, so the earlier résumé and its
    // skills stay.
    if (text.isFailure()) {
        co_return text.failure();
    }
    QCoro::Task<Result<Profile>> stored =
        guarded(writeResume(database, documentFileName(path), text.value()));
    co_return co_await std::move(stored);
}

// A skill analysis reads every refusal of the AI endpoint alike, rate limit
// and expired sign-in included.
const CommonFailureTexts kAnalysisTexts{
    .rateLimited = std::nullopt,
    .signInExpired = std::nullopt,
    .refusedPrefix = QStringLiteral("Could not find your skills: "),
};

// The failure of a skill analysis for its error.
Failure analysisFailureOf(std::exception_ptr error) {
    // Failures with a common wording come first. The rest are told apart by rethrowing: an
    // unreadable reply gets its own message, and everything else becomes an unknown failure.
    if (auto common = commonFailureOf(error, kAnalysisTexts)) {
        return *common;
    }
    try {
        std::rethrow_exception(error);
    } catch (const FormatException&) {
        return ServerFailure(QStringLiteral("Could not read the skills from the AI. Try again."));
    } catch (...) {
        return unknownFailureOf<StorageFailure>(error);
    }
}

// Reads the stored résumé, asks the AI about at most its first kAnalysedResumeLength characters,
// parses the reply and only then writes. An exception from any of these steps, the first read
// included, ends in analysisFailureOf.
QCoro::Task<Result<Profile>> analyze(Database database, std::shared_ptr<LlmService> llm) {
    std::exception_ptr error;
    try {
        const Profile before = co_await readProfile(database);
        if (before.resumeText.isEmpty()) {
            co_return StorageFailure(QStringLiteral("Upload your resume first."));
        }
        // Asked once: a refusal, rate limit included, ends the analysis.
        QCoro::Task<QString> ask = llm->extractResumeSkills(
            before.resumeText.left(ProfileRepositoryImpl::kAnalysedResumeLength));
        const QString reply = co_await std::move(ask);
        // Read before anything is written: an unreadable reply changes nothing.
        const std::vector<Skill> skills = parseSkills(reply);
        // This local hides the function writeSkills. The profile is read once at the end, after
        // the years, so the plain write is enough here.
        QCoro::Task<> writeSkills = writeProfileSkills(database, skills);
        co_await std::move(writeSkills);
        // Years the candidate typed are never replaced by the AI's.
        if (const std::optional<int> years = parseExperienceYears(reply)) {
            // Asked only when the reply has years; a reply without them leaves the stored ones
            // alone.
            const bool typed = co_await userSetYears(database);
            if (!typed) {
                // Stored under the name kYearsFromResume, so a later analysis may replace them.
                QCoro::Task<> writeYears =
                    putProfileDocument(database, kExperienceYearsDocument,
                                       documentKind(kYearsFromResume), QString::number(*years));
                co_await std::move(writeYears);
            }
        }
        Profile after = co_await readProfile(database);
        co_return after;
    } catch (...) {
        error = std::current_exception();
    }
    co_return analysisFailureOf(error);
}

QCoro::Task<Profile> writeStory(Database database, Story story) {
    const Profile before = co_await readProfile(database);
    std::vector<Story> stories = before.stories;
    // A known id is replaced in place and keeps its position; a new one goes to the end. The limit
    // holds for new ids only: with 10 stories kept, editing one of them still works, while another
    // id throws before anything is written.
    const auto same = std::find_if(stories.begin(), stories.end(),
                                   [&](const Story& stored) { return stored.id == story.id; });
    if (same != stories.end()) {
        *same = std::move(story);
    } else if (stories.size() >= ProfileRepositoryImpl::kMaxStories) {
        throw TooManyStories();
    } else {
        stories.push_back(std::move(story));
    }
    // All stories live in one document, so a change to one rewrites the whole list.
    QCoro::Task<> write = putProfileDocument(
        database, kStoriesDocument, documentKind(kStoriesDocument), encodeStories(stories));
    co_await std::move(write);
    Profile after = co_await readProfile(database);
    co_return after;
}

QCoro::Task<Profile> removeStory(Database database, QString id) {
    const Profile before = co_await readProfile(database);
    std::vector<Story> stories = before.stories;
    // An unknown id removes nothing and is no error.
    std::erase_if(stories, [&](const Story& stored) { return stored.id == id; });
    // Written even when nothing was removed.
    QCoro::Task<> write = putProfileDocument(
        database, kStoriesDocument, documentKind(kStoriesDocument), encodeStories(stories));
    co_await std::move(write);
    Profile after = co_await readProfile(database);
    co_return after;
}

// The name kYearsTypedByCandidate is what keeps analyze from replacing these years. Once they are
// cleared, userSetYears gives false and the next analysis may fill them in again.
QCoro::Task<Profile> writeYears(Database database, std::optional<int> years) {
    // Clearing removes the row whoever wrote it.
    QCoro::Task<> write =
        years ? putProfileDocument(database, kExperienceYearsDocument,
                                   documentKind(kYearsTypedByCandidate), QString::number(*years))
              : remove(database, kExperienceYearsDocument);
    co_await std::move(write);
    Profile after = co_await readProfile(database);
    co_return after;
}

QCoro::Task<Profile> writeNotes(Database database, QString notes) {
    // Only the stored text is trimmed; saveNotes has measured the length before, outer spaces
    // included.
    QCoro::Task<> write =
        putProfileDocument(database, kNotesDocument, documentKind(kNotesDocument), notes.trimmed());
    co_await std::move(write);
    Profile after = co_await readProfile(database);
    co_return after;
}

// Wraps a failure in a task, so that methods which are not coroutines themselves can refuse input
// before any work on the database starts.
QCoro::Task<Result<Profile>> failed(Failure failure) {
    co_return failure;
}

}  // namespace

ProfileRepositoryImpl::ProfileRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                             std::shared_ptr<DocumentParserService> documentParser,
                                             std::shared_ptr<LlmService> llm)
    : database_(std::move(database)),
      documentParser_(std::move(documentParser)),
      llm_(std::move(llm)) {}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::getProfile() {
    return guarded(readProfile(database_));
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::uploadResume(QString path) {
    return upload(database_, documentParser_, std::move(path));
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::analyzeSkills() {
    return analyze(database_, llm_);
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::saveStory(Story story) {
    return guarded(writeStory(database_, std::move(story)));
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::deleteStory(QString id) {
    return guarded(removeStory(database_, std::move(id)));
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::saveSkills(std::vector<Skill> skills) {
    return guarded(writeSkills(database_, std::move(skills)));
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::saveExperienceYears(std::optional<int> years) {
    // Both bounds are allowed: 0 and kMaxExperienceYears pass, -1 does not. No value skips the
    // check, as it means clearing the years.
    if (years && (*years < 0 || *years > kMaxExperienceYears)) {
        return failed(
            StorageFailure(QStringLiteral("Years of experience must be between 0 and 60.")));
    }
    return guarded(writeYears(database_, years));
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::saveNotes(QString notes) {
    // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two. Notes of exactly kMaxNotesLength units pass.
    if (notes.size() > kMaxNotesLength) {
        return failed(StorageFailure(QStringLiteral("Notes are limited to 4000 characters.")));
    }
    return guarded(writeNotes(database_, std::move(notes)));
}

}  // namespace tandiq
