/*
 * Turns a PDF path into résumé text in steps, each of which can end the run with its own message:
 * the name, then the file's size and reading, then the parser, then the text itself.
 */
#include "features/profile/data/resume_file.h"

#include "core/error/exceptions.h"
#include "core/services/document_parser/document_file.h"

namespace tandiq {

QCoro::Task<Result<QString>> readResumeText(std::shared_ptr<DocumentParserService> parser,
                                            QString path) {
    if (!path.toLower().endsWith(QStringLiteral(".pdf"))) {
        co_return StorageFailure(QStringLiteral("Choose a PDF file."));
    }
    const Result<QByteArray> read =
        readDocumentFile(path, kResumeMaxBytes, QStringLiteral("The PDF is larger than 10 MB."));
    if (read.isFailure()) {
        co_return read.failure();
    }
    QString text;
    try {
        QCoro::Task<QString> extract = parser->pdfText(read.value());
        text = co_await std::move(extract);
    } catch (const DocumentParseException& error) {
        co_return StorageFailure(QStringLiteral("Could not read this PDF: ") + error.message());
    }
    // Trimming comes before the empty test, so a PDF that yields nothing but spaces and line
    // breaks counts as having no text.
    text = text.trimmed();
    if (text.isEmpty()) {
        co_return StorageFailure(
            QStringLiteral("No text found in this PDF. Is it a scanned image?"));
    }
    co_return text;
}

}  // namespace tandiq
