#include "features/profile/data/profile_repository_impl.h"

#include "core/database/sqlite/database_exception.h"
#include "core/skills/skills.h"
#include "features/profile/data/profile_documents.h"

namespace tandiq {
namespace {

QCoro::Task<Profile> readProfile(std::shared_ptr<AppDatabase> database) {
    const std::vector<ContextDocument> documents =
        co_await database->select(database->contextDocuments());
    co_return profileFromDocuments(documents);
}

QCoro::Task<Profile> writeSkills(std::shared_ptr<AppDatabase> database, std::vector<Skill> skills) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    QCoro::Task<qint64> write =
        database->upsert(database->contextDocuments(),
                         ContextDocumentsCompanion::insert(QStringLiteral("resume_skills"),
                                                           QStringLiteral("resume_skills"),
                                                           encodeSkills(skills), now));
    co_await std::move(write);
    Profile profile = co_await readProfile(database);
    co_return profile;
}

// The profile an operation gives, or its error as a StorageFailure.
QCoro::Task<Result<Profile>> guarded(QCoro::Task<Profile> operation) {
    try {
        Profile profile = co_await std::move(operation);
        co_return profile;
    } catch (const DatabaseException& error) {
        co_return StorageFailure(QStringLiteral("Database error: ") + error.message());
    } catch (const std::exception& error) {
        co_return StorageFailure(QString::fromUtf8(error.what()));
    }
}

}  // namespace

ProfileRepositoryImpl::ProfileRepositoryImpl(std::shared_ptr<AppDatabase> database)
    : database_(std::move(database)) {}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::getProfile() {
    return guarded(readProfile(database_));
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::saveSkills(std::vector<Skill> skills) {
    return guarded(writeSkills(database_, std::move(skills)));
}

}  // namespace tandiq
