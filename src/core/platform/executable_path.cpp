/*
 * Finds the running program's folder through Qt once the application object exists, before that
 * through /proc on Linux, and otherwise gives the current directory.
 */
#include "core/platform/executable_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tandiq {

QString executableDir() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
#if defined(Q_OS_LINUX)
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    // Empty when the link cannot be resolved, which leads to the fallback below.
    const QString target = self.canonicalFilePath();
    if (!target.isEmpty()) {
        return QFileInfo(target).absolutePath();
    }
#endif
    return QDir::currentPath();
}

}  // namespace tandiq
