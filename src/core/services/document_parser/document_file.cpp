/*
 * Loads a document into memory within a size limit and cuts the file name out of a path; trouble
 * with the file comes back as a StorageFailure.
 */
#include "core/services/document_parser/document_file.h"

#include <QFile>
#include <algorithm>

#include "core/error/failure.h"

namespace tandiq {

Result<QByteArray> readDocumentFile(const QString& path, qint64 maxBytes, const QString& tooLarge) {
    const auto cannotOpen = [](const QString& why) {
        return StorageFailure(QStringLiteral("Could not open the file: ") + why);
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return cannotOpen(file.errorString());
    }
    // Found out from the file's size, so a huge file is never loaded.
    if (file.size() > maxBytes) {
        return StorageFailure(tooLarge);
    }
    QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own, so error() is what tells a broken read from a
    // complete one.
    if (file.error() != QFileDevice::NoError) {
        return cannotOpen(file.errorString());
    }
    return bytes;
}

QString documentFileName(const QString& path) {
    // A missing separator counts as -1, so the later one wins: a/b\c.pdf gives c.pdf.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

}  // namespace tandiq
