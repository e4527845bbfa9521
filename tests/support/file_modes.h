#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QFile>
#include <QString>

namespace tandiq::test {

// The permission bits of a file or folder as `ls -l` shows them (0644), or -1
// when there is nothing at `path`. A link is looked at, not followed.
inline int modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    return static_cast<int>(info.st_mode & 07777);
}

// Sets the permission bits as chmod does, for a file or folder a test prepares.
inline bool setMode(const QString& path, int mode) {
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
}

// Sets the process's umask while it lives. A umask of 0 shows a file or folder
// whose mode was left to the umask: it comes out readable by everyone.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

}  // namespace tandiq::test
