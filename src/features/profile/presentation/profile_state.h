#pragma once

#include <optional>

#include <QString>

#include "features/profile/domain/profile.h"

namespace tandiq {

enum class ProfileStatus { loading, idle, uploading, analyzing, saving, saved, failure };

// What the profile screen shows; a new one for every change.
struct ProfileState {
    ProfileStatus status = ProfileStatus::loading;
    Profile profile;
    // The failure's message; set only with status failure.
    std::optional<QString> error;

    bool operator==(const ProfileState&) const = default;
};

}  // namespace tandiq
