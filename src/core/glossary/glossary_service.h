#pragma once

#include <memory>

#include <QCoroTask>
#include <QStringList>

#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// The glossary of the current profile, built afresh on every request.
class GlossaryService {
public:
    explicit GlossaryService(std::shared_ptr<ProfileRepository> profiles);

    // A profile that cannot be read gives an empty glossary.
    QCoro::Task<QStringList> terms();

private:
    std::shared_ptr<ProfileRepository> profiles_;
};

}  // namespace tandiq
