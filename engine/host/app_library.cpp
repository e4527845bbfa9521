/*
 * Locates the application library and resolves its entry function, keeping either a usable entry
 * or an error text from the latest load.
 */
#include "engine/host/app_library.h"

#include <QCoreApplication>
#include <QDir>

namespace tandiq::host {

QString AppLibrary::defaultPath() {
#ifdef Q_OS_WIN
    const QString fileName = QStringLiteral("app.dll");
#else
    const QString fileName = QStringLiteral("libapp.so");
#endif
    // Needs an existing QCoreApplication, which supplies the folder of the executable.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("data/") + fileName);
}

bool AppLibrary::load(const QString& path) {
    // Cleared first, so that a failed load cannot leave the entry of an earlier one behind.
    entry_ = nullptr;
    library_.setFileName(path);
    if (!library_.load()) {
        error_ = QStringLiteral("Cannot load the application library %1: %2")
                     .arg(path, library_.errorString());
        return false;
    }
    entry_ = reinterpret_cast<TandiqAppMainFunction>(library_.resolve(TANDIQ_APP_ENTRY_NAME));
    if (entry_ == nullptr) {
        error_ = QStringLiteral("The application library %1 has no entry function %2")
                     .arg(path, QString::fromLatin1(TANDIQ_APP_ENTRY_NAME));
        return false;
    }
    error_.clear();
    return true;
}

}  // namespace tandiq::host
