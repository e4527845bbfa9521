#pragma once

#include <QByteArray>
#include <QString>

#include "core/error/result.h"

namespace tandiq {

// The bytes of the document file at `path`, or the failure the candidate
// reads: a file that cannot be opened or read ("Could not open the file: "
// and why), or one over `maxBytes` (`tooLarge`).
Result<QByteArray> readDocumentFile(const QString& path, qint64 maxBytes, const QString& tooLarge);

// The part of the path after its last "/" or "\", the whole path without either.
QString documentFileName(const QString& path);

}  // namespace tandiq
