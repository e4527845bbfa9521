#include "features/profile/data/resume_file.h"

#include <QFile>

#include "core/error/exceptions.h"

namespace tandiq {

QCoro::Task<Result<QString>> readResumeText(std::shared_ptr<DocumentParserService> parser,
                                            QString path) {
    if (!path.toLower().endsWith(QStringLiteral(".pdf"))) {
        co_return StorageFailure(QStringLiteral("Choose a PDF file."));
    }
    const auto cannotOpen = [](const QString& why) {
        return StorageFailure(QStringLiteral("Could not open the file: ") + why);
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        co_return cannotOpen(file.errorString());
    }
    // Found out from the file's size, so a huge file is never loaded.
    if (file.size() > kResumeMaxBytes) {
        co_return StorageFailure(QStringLiteral("The PDF is larger than 10 MB."));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        co_return cannotOpen(file.errorString());
    }
    file.close();
    QString text;
    try {
        QCoro::Task<QString> extract = parser->pdfText(bytes);
        text = co_await std::move(extract);
    } catch (const DocumentParseException& error) {
        co_return StorageFailure(QStringLiteral("Could not read this PDF: ") + error.message());
    }
    text = text.trimmed();
    if (text.isEmpty()) {
        co_return StorageFailure(
            QStringLiteral("No text found in this PDF. Is it a scanned image?"));
    }
    co_return text;
}

QString resumeFileName(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

}  // namespace tandiq
