#pragma once

#include <QString>

namespace tandiq {

// How a path is spelt: the Windows form joins with a backslash and also knows
// drive and root-relative paths; the POSIX form joins with a slash.
enum class PathStyle { Windows, Posix };

PathStyle nativePathStyle();

// The build configuration: fixed when the program is built, read-only after.
// baseUrl and apiKey come from the CMake cache settings TANDIQ_BASE_URL and
// TANDIQ_API_KEY.
struct AppConfig {
    // The configured models folder, relative to the program's folder.
    static inline const char kModelsFolder[] = "models";

    const QString environment;
    const QString baseUrl;  // no trailing slash
    const QString apiKey;
    const QString modelsDir;

    static AppConfig fromEnvironment();

    // The models folder for a program in executableDir: an absolute configured
    // folder unchanged, otherwise executableDir (in the native form of the
    // style), one separator and the folder, joined as text without normalising.
    static QString resolveModelsDir(
        const QString& executableDir,
        const QString& configuredFolder = QString::fromLatin1(kModelsFolder),
        PathStyle style = nativePathStyle());

    static bool isAbsolutePath(const QString& path, PathStyle style);
};

}  // namespace tandiq
