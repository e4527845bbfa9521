#pragma once

#include <QString>

namespace tandiq {

// The signed-in user as the rest of the system sees it. Nobody signed in is
// the absence of an AuthUser (std::optional), never an empty one.
struct AuthUser {
    QString email;  // empty when the account has none
    QString id;     // the backend's user id; names the account's database
    QString name;   // the sign-up name ("full_name"), empty when none

    bool operator==(const AuthUser&) const = default;
};

}  // namespace tandiq
