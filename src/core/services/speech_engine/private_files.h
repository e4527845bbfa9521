#pragma once

#include <QByteArray>
#include <QString>

namespace tandiq {

// The folder for the recogniser's auxiliary files (hotwords, vocabulary).
// On Linux a folder only this user can enter (0700): the runtime folder's
// "velvane" or, without one, "velvane-<uid>" in the system temporary folder;
// an existing one must be a real folder of this user with no access for
// others. Elsewhere the system temporary folder, which is per user there.
// Throws std::runtime_error when it cannot be made safe.
QString privateSpeechFolder();

// Replaces `path` with `content` as a whole: written beside it first and
// renamed over it, never through a symbolic link. Throws std::runtime_error.
void writePrivateFile(const QString& path, const QByteArray& content);

}  // namespace tandiq
