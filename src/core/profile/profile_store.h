#pragma once

#include <memory>
#include <vector>

#include <QCoroTask>

#include "core/database/app_database.h"
#include "core/error/result.h"
#include "core/profile/profile_documents.h"

namespace tandiq {

// The profile's documents of the open account's database.
QCoro::Task<ProfileDocuments> readProfileDocuments(std::shared_ptr<AppDatabase> database);

// The profile of the open account's database; a read error passes on.
QCoro::Task<Profile> readProfile(std::shared_ptr<AppDatabase> database);

// The document of that kind as written now, stamped with the wall clock.
ContextDocumentsCompanion profileDocument(const char16_t* kind, QString name, QString content);

// Inserts the document of that kind, or replaces every column of the stored one.
QCoro::Task<> putProfileDocument(std::shared_ptr<AppDatabase> database, const char16_t* kind,
                                 QString name, QString content);

// Replaces the whole skill list.
QCoro::Task<> writeProfileSkills(std::shared_ptr<AppDatabase> database, std::vector<Skill> skills);

// The failure a profile read or write reads as: the common one of a database
// error, or the error's own text.
Failure profileStorageFailure(const std::exception_ptr& error);

// The profile as the features that read it (and practice, which marks its
// key skills) see it; nothing throws.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual QCoro::Task<Result<Profile>> readProfile() = 0;
    // Replaces the whole skill list; gives the profile as stored afterwards.
    virtual QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) = 0;
};

class ProfileDocumentStore final : public ProfileStore {
public:
    explicit ProfileDocumentStore(std::shared_ptr<AppDatabase> database)
        : database_(std::move(database)) {}

    QCoro::Task<Result<Profile>> readProfile() override;
    QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) override;

private:
    std::shared_ptr<AppDatabase> database_;
};

}  // namespace tandiq
