#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/async/cubit.h"
#include "core/error/result.h"

namespace tandiq {

// Whether the signed-in user should give a résumé before anything else.
// False at creation; `load` reads the profile after each account switch,
// `finish` ends the step until the next load. Never stored.
class ProfileSetupCubit final : public Cubit<bool> {
public:
    // Reads the profile of the open account and answers its résumé file name
    // (none when the profile has no résumé), or the failure of the read.
    using ReadResumeName = std::function<QCoro::Task<Result<std::optional<QString>>>()>;

    static std::shared_ptr<ProfileSetupCubit> create(ReadResumeName readResumeName);

    // The flag becomes true without a résumé, false with one, and false
    // when reading fails, so a broken profile never traps the user.
    QCoro::Task<> load();
    void finish();

private:
    explicit ProfileSetupCubit(ReadResumeName readResumeName);

    ReadResumeName readResumeName_;
};

}  // namespace tandiq
