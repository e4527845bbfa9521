#include "core/config/app_config.h"

#include "core/platform/executable_path.h"

#ifndef TANDIQ_BASE_URL
#error "TANDIQ_BASE_URL must be defined by the build"
#endif
#ifndef TANDIQ_API_KEY
#error "TANDIQ_API_KEY must be defined by the build"
#endif

namespace tandiq {

PathStyle nativePathStyle() {
#if defined(_WIN32)
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

AppConfig AppConfig::fromEnvironment() {
    return AppConfig{
        QStringLiteral("release"),
        QStringLiteral(TANDIQ_BASE_URL),
        QStringLiteral(TANDIQ_API_KEY),
        resolveModelsDir(executableDir()),
    };
}

bool AppConfig::isAbsolutePath(const QString& path, PathStyle style) {
    if (style == PathStyle::Posix) {
        return path.startsWith(u'/');
    }
    const auto isSeparator = [](QChar c) { return c == u'\\' || c == u'/'; };
    if (!path.isEmpty() && isSeparator(path.front())) {
        return true;  // root-relative or a UNC share
    }
    // A drive with a separator after it; "C:models" is relative to the drive's current folder.
    return path.size() >= 3 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == u':' &&
           isSeparator(path[2]);
}

QString AppConfig::resolveModelsDir(const QString& executableDir, const QString& configuredFolder,
                                    PathStyle style) {
    if (isAbsolutePath(configuredFolder, style)) {
        return configuredFolder;
    }
    if (style == PathStyle::Posix) {
        return executableDir + u'/' + configuredFolder;
    }
    // Qt gives the program's folder with '/' separators; on Windows the folder
    // takes its native form first (what QDir::toNativeSeparators does there),
    // so the result never mixes "C:/App" with "\\models".
    QString nativeDir = executableDir;
    nativeDir.replace(u'/', u'\\');
    return nativeDir + u'\\' + configuredFolder;
}

}  // namespace tandiq
