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

}  // namespace

ProfileRepositoryImpl::ProfileRepositoryImpl(std::shared_ptr<AppDatabase> database)
    : database_(std::move(database)) {}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::getProfile() {
    std::shared_ptr<AppDatabase> database = database_;
    try {
        Profile profile = co_await readProfile(database);
        co_return profile;
    } catch (const DatabaseException& error) {
        co_return StorageFailure(QStringLiteral("Database error: ") + error.message());
    } catch (const std::exception& error) {
        co_return StorageFailure(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<Result<Profile>> ProfileRepositoryImpl::saveSkills(std::vector<Skill> skills) {
    std::shared_ptr<AppDatabase> database = database_;
    try {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        QCoro::Task<qint64> write =
            database->upsert(database->contextDocuments(),
                             ContextDocumentsCompanion::insert(QStringLiteral("resume_skills"),
                                                               QStringLiteral("resume_skills"),
                                                               encodeSkills(skills), now));
        co_await std::move(write);
        Profile profile = co_await readProfile(database);
        co_return profile;
    } catch (const DatabaseException& error) {
        co_return StorageFailure(QStringLiteral("Database error: ") + error.message());
    } catch (const std::exception& error) {
        co_return StorageFailure(QString::fromUtf8(error.what()));
    }
}

}  // namespace tandiq
