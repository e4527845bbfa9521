#include "core/profile/profile_store.h"

#include "core/error/common_failures.h"
#include "core/skills/skills.h"

namespace tandiq {
namespace {

// The profile's documents meet only the database's errors among the common
// ones.
const CommonFailureTexts kProfileStorageTexts{
    .rateLimited = std::nullopt,
    .signInExpired = std::nullopt,
    .databaseErrors = true,
};

// The profile an operation gives, or its error as a StorageFailure.
QCoro::Task<Result<Profile>> guarded(QCoro::Task<Profile> operation) {
    std::exception_ptr error;
    try {
        Profile profile = co_await std::move(operation);
        co_return profile;
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    co_return profileStorageFailure(error);
}

QCoro::Task<Profile> writeSkillsAndRead(std::shared_ptr<AppDatabase> database,
                                        std::vector<Skill> skills) {
    co_await writeProfileSkills(database, std::move(skills));
    Profile profile = co_await readProfile(database);
    co_return profile;
}

}  // namespace

QCoro::Task<ProfileDocuments> readProfileDocuments(std::shared_ptr<AppDatabase> database) {
    QCoro::Task<std::vector<ContextDocument>> read = database->select(database->contextDocuments());
    const std::vector<ContextDocument> documents = co_await std::move(read);
    co_return profileDocumentsOf(documents);
}

QCoro::Task<Profile> readProfile(std::shared_ptr<AppDatabase> database) {
    QCoro::Task<ProfileDocuments> read = readProfileDocuments(std::move(database));
    const ProfileDocuments documents = co_await std::move(read);
    co_return profileFromDocuments(documents);
}

ContextDocumentsCompanion profileDocument(const char16_t* kind, QString name, QString content) {
    // The wall clock rather than an injected one: the stamp only records when
    // the document was written (synchronisation orders a backfilled row by
    // it); nothing the profile shows or decides depends on it, so no test
    // needs to set it.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    return ContextDocumentsCompanion::insert(documentKind(kind), std::move(name),
                                             std::move(content), now);
}

QCoro::Task<> putProfileDocument(std::shared_ptr<AppDatabase> database, const char16_t* kind,
                                 QString name, QString content) {
    QCoro::Task<qint64> write = database->upsert(
        database->contextDocuments(), profileDocument(kind, std::move(name), std::move(content)));
    co_await std::move(write);
}

QCoro::Task<> writeProfileSkills(std::shared_ptr<AppDatabase> database, std::vector<Skill> skills) {
    QCoro::Task<> write = putProfileDocument(std::move(database), kSkillsDocument,
                                             documentKind(kSkillsDocument), encodeSkills(skills));
    co_await std::move(write);
}

Failure profileStorageFailure(const std::exception_ptr& error) {
    if (auto common = commonFailureOf(error, kProfileStorageTexts)) {
        return *common;
    }
    return unknownFailureOf<StorageFailure>(error);
}

QCoro::Task<Result<Profile>> ProfileDocumentStore::readProfile() {
    return guarded(tandiq::readProfile(database_));
}

QCoro::Task<Result<Profile>> ProfileDocumentStore::saveSkills(std::vector<Skill> skills) {
    return guarded(writeSkillsAndRead(database_, std::move(skills)));
}

}  // namespace tandiq
