/*
 * Checks the file name's ending before the repository is asked to read the file.
 */
#include "features/live_assist/domain/usecases/read_job_description.h"
#include "core/error/failure.h"

namespace tandiq {

// The ending is compared in lower case, so "CV.PDF" passes, but the repository gets the path as it
// was given.
QCoro::Task<Result<QString>> ReadJobDescription::call(QString path) {
    const QString lower = path.toLower();
    if (!lower.endsWith(QStringLiteral(".pdf")) && !lower.endsWith(QStringLiteral(".txt"))) {
        co_return StorageFailure(QStringLiteral("Choose a PDF or TXT file, or paste the text."));
    }
    QCoro::Task<Result<QString>> read = repository_->readJobDescription(std::move(path));
    Result<QString> text = co_await std::move(read);
    co_return text;
}

}  // namespace tandiq
