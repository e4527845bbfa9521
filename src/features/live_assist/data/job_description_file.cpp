/*
 * Reads a job description from disk, extracts its text by file type and returns it trimmed. Every
 * problem it handles comes back as a failure with a message: a file that can't be read, a bad PDF,
 * invalid UTF-8 or no text.
 */
#include "features/live_assist/data/job_description_file.h"

#include <QStringDecoder>

#include "core/error/common_failures.h"
#include "core/error/exceptions.h"
#include "core/services/document_parser/document_file.h"

namespace tandiq {

namespace {

constexpr qint64 kJobDescriptionMaxBytes = 2097152;

}  // namespace

QCoro::Task<Result<QString>> readJobDescriptionFile(std::shared_ptr<DocumentParserService> parser,
                                                    QString path) {
    const Result<QByteArray> read = readDocumentFile(
        path, kJobDescriptionMaxBytes, QStringLiteral("The file is larger than 2 MB."));
    if (read.isFailure()) {
        co_return read.failure();
    }
    const QByteArray& bytes = read.value();
    QString text;
    // The name's ending decides, in upper or lower case, not the content: "JD.PDF" goes to the
    // parser, while any other name is decoded as text.
    if (path.toLower().endsWith(QStringLiteral(".pdf"))) {
        try {
            QCoro::Task<QString> extract = parser->pdfText(bytes);
            text = co_await std::move(extract);
        } catch (const DocumentParseException&) {
            co_return StorageFailure(
                QStringLiteral("Could not read this PDF. Paste the JD instead."));
        }
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding takes place in this assignment, so the error check has to come after it.
        text = decoder.decode(bytes);
        if (decoder.hasError()) {
            co_return StorageFailure(
                QStringLiteral("Could not open the file: The file is not valid UTF-8 text."));
        }
    }
    // An empty file, or a PDF that yields only blanks, gets through the steps above and is caught
    // here.
    if (text.trimmed().isEmpty()) {
        co_return StorageFailure(
            QStringLiteral("No text found in this file. Paste the JD instead."));
    }
    co_return text.trimmed();
}

}  // namespace tandiq
