#include "core/database/scope/application_support_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tandiq {

namespace {

// The user's roaming application-data folder, without any application's own
// subfolder: Qt appends "<organisation>/<application>" to AppDataLocation on
// Windows, and those names are set by the program for other purposes.
QString roamingDataFolder() {
#ifdef Q_OS_WIN
    QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString suffix;
    if (!QCoreApplication::organizationName().isEmpty()) {
        suffix += QLatin1Char('/') + QCoreApplication::organizationName();
    }
    if (!QCoreApplication::applicationName().isEmpty()) {
        suffix += QLatin1Char('/') + QCoreApplication::applicationName();
    }
    if (!suffix.isEmpty() && path.endsWith(suffix)) {
        path.chop(suffix.size());
    }
    return path;
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

}  // namespace

QString standardApplicationSupportFolder() {
    return QDir(roamingDataFolder())
        .filePath(QStringLiteral("%1/%2").arg(QLatin1String(kCompanyEntry),
                                              QLatin1String(kProductEntry)));
}

}  // namespace tandiq
