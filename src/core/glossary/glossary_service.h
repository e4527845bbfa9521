#pragma once

#include <functional>

#include <QCoroTask>
#include <QStringList>

#include "core/error/result.h"
#include "core/profile/profile.h"

namespace tandiq {

// The glossary of the current profile, built afresh on every request.
class GlossaryService {
public:
    // Reads the profile (the profile feature's getProfile).
    using ReadProfile = std::function<QCoro::Task<Result<Profile>>()>;

    explicit GlossaryService(ReadProfile readProfile);

    // A profile that cannot be read gives an empty glossary.
    QCoro::Task<QStringList> terms();

private:
    ReadProfile readProfile_;
};

}  // namespace tandiq
