/*
 * Provides a per-user folder and whole-file replacement for auxiliary files. On Windows it relies
 * on the temporary folder and QSaveFile; elsewhere it makes and verifies the folder itself, and
 * writes through a temporary file that is renamed at the end. Failures from either path come out
 * as std::runtime_error with the path in the text.
 */
#include "core/services/speech_engine/private_files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

namespace tandiq {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path) {
    throw std::runtime_error(QStringLiteral("%1: %2").arg(what, path).toStdString());
}

#ifndef _WIN32
[[noreturn]] void failErrno(const QString& what, const QString& path) {
    fail(what + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))), path);
}

// An existing folder is accepted at first and then has to pass the same inspection as a new one.
// lstat() looks at the name itself, so a symbolic link fails the directory test even if it points
// to a proper folder. A mode of 0755 gives 055 under the mask 077 and is refused; 0700 gives 0.
void makePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        failErrno(QStringLiteral("Cannot create the private speech folder"), path);
    }
    struct stat info {};
    if (lstat(native.constData(), &info) != 0) {
        failErrno(QStringLiteral("Cannot inspect the private speech folder"), path);
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
        fail(QStringLiteral("The private speech folder is not private to this user"), path);
    }
}
#endif

}  // namespace

QString privateSpeechFolder() {
#ifdef _WIN32
    return QDir::tempPath();
#else
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QDir(runtime).exists()
                               ? runtime + u"/velvane"_qs
                               : QDir::tempPath() + QStringLiteral("/velvane-%1").arg(geteuid());
    makePrivateFolder(folder);
    return folder;
#endif
}

void writePrivateFile(const QString& path, const QByteArray& content) {
#ifdef _WIN32
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        fail(QStringLiteral("Cannot write"), path);
    }
#else
    // Placed beside the target so that rename() stays within one file system; the process id keeps
    // two processes from using the same temporary name.
    const QString temporary = path + QStringLiteral(".%1.tmp").arg(getpid());
    const QByteArray native = QFile::encodeName(temporary);
    unlink(native.constData());  // a left-over of an earlier run; unlink never follows a link
    // O_EXCL makes the open fail if the name has come back since the unlink, so content never goes
    // into a file that somebody else made.
    const int fd =
        open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        failErrno(QStringLiteral("Cannot write"), temporary);
    }
    qsizetype written = 0;
    // write() may take only part of the data, so the loop goes on from what was accepted; an
    // interrupted call is simply repeated.
    while (written < content.size()) {
        const ssize_t n =
            write(fd, content.constData() + written, static_cast<size_t>(content.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // close() and unlink() can overwrite errno, so the cause of the failed write is kept
            // for the message.
            const int error = errno;
            close(fd);
            unlink(native.constData());
            errno = error;
            failErrno(QStringLiteral("Cannot write"), temporary);
        }
        written += n;
    }
    // The target changes only at the rename, after everything is written and closed; until then
    // readers see the old content.
    if (close(fd) != 0 || rename(native.constData(), QFile::encodeName(path).constData()) != 0) {
        unlink(native.constData());
        failErrno(QStringLiteral("Cannot write"), path);
    }
#endif
}

}  // namespace tandiq
