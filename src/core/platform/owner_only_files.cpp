#include "core/platform/owner_only_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tandiq {

bool makeOwnerOnlyFolder(const QString& folder) {
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    // Parents this call creates are made owner-only too: they hold only what is
    // made inside them.
    QStringList missing;
    for (QString at = target; !QFileInfo::exists(at); at = QFileInfo(at).absolutePath()) {
        missing.prepend(at);
    }
    if (!QDir().mkpath(target)) {
        return false;
    }
    if (missing.isEmpty()) {
        missing.append(target);
    }
    for (const QString& each : missing) {
        if (!QFile::setPermissions(each, kOwnerOnlyFolder)) {
            return false;
        }
    }
    return true;
}

bool makeOwnerOnlyFile(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return false;
    }
    QFile file(path);
    // Created with the owner-only mode, so it is never readable by others even
    // for a moment; the mode is set again because the umask may have taken
    // more away. Losing a race to create it is fine: the mode is set below.
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile) &&
        !file.exists()) {
        return false;
    }
    file.close();
    return file.setPermissions(kOwnerOnlyFile);
}

}  // namespace tandiq
