#pragma once

#include <QFileDevice>
#include <QString>

namespace tandiq {

// The user's data (databases, secrets, recordings) are for this user alone:
// files 0600 and folders 0700 on POSIX systems, set explicitly so that the
// process's umask decides nothing.
inline constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

// Creates `folder` with its missing parents and makes it, and every folder this
// call created, owner-only; a folder that was already there (an older, readable
// one) is made owner-only too, its parents left as they are. False when a
// folder cannot be created or its mode cannot be set.
[[nodiscard]] bool makeOwnerOnlyFolder(const QString& folder);

// Makes `path` an owner-only file: created empty with that mode when missing,
// its mode set when it is there. The folder must exist. False on failure, and
// for a folder at `path`.
[[nodiscard]] bool makeOwnerOnlyFile(const QString& path);

}  // namespace tandiq
