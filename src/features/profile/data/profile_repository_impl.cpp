#include "features/profile/data/profile_repository_impl.h"

#include "core/database/sqlite/database_exception.h"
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

}  // namespace tandiq
