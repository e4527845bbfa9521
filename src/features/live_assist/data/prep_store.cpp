/*
 * Loads and saves the interview prep as one JSON row among the account's context documents. Both
 * calls catch what goes wrong, but answer differently: a load falls back to a new prep, while a
 * save reports a storage failure.
 */
#include "features/live_assist/data/prep_store.h"

#include "core/error/common_failures.h"
#include "features/live_assist/data/prep_document.h"

namespace tandiq {

namespace {

const QString kPrepKind = QStringLiteral("prep");

// Lets decoding errors through; loadStoredPrep catches them together with database errors.
QCoro::Task<InterviewPrep> readPrep(std::shared_ptr<AppDatabase> database) {
    QCoro::Task<std::optional<ContextDocument>> read = database->selectSingleOrNull(
        database->contextDocuments(), where(QStringLiteral("\"kind\" = ?"), {kPrepKind}));
    const std::optional<ContextDocument> document = co_await std::move(read);
    co_return document ? decodePrep(document->content) : InterviewPrep{};
}

}  // namespace

QCoro::Task<Result<InterviewPrep>> loadStoredPrep(std::shared_ptr<AppDatabase> database) {
    try {
        QCoro::Task<InterviewPrep> read = readPrep(std::move(database));
        InterviewPrep prep = co_await std::move(read);
        co_return prep;
    } catch (...) {
        co_return InterviewPrep{};
    }
}

QCoro::Task<Result<Unit>> storePrep(std::shared_ptr<AppDatabase> database, InterviewPrep prep,
                                    QDateTime at) {
    std::exception_ptr error;
    try {
        // Encoding happens inside the try as well, so its errors become the same failure. The
        // fixed kind fills both leading values at each save, in line with the single row that
        // readPrep selects.
        QCoro::Task<qint64> write = database->upsert(
            database->contextDocuments(),
            ContextDocumentsCompanion::insert(kPrepKind, kPrepKind, encodePrep(prep), at));
        co_await std::move(write);
        co_return unit;
    } catch (...) {
        error = std::current_exception();
    }
    co_return unknownFailureOf<StorageFailure>(
        error, {.prefix = QStringLiteral("Could not save the interview prep: ")});
}

}  // namespace tandiq
