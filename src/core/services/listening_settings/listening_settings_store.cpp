/*
 * Keeps the listening settings as JSON in a context document of the kind "listening". read()
 * decodes that row or gives the defaults when there is none, write() upserts it with the current
 * local time, and change() combines the two.
 */
#include "core/services/listening_settings/listening_settings_store.h"

#include <QDateTime>

#include "core/async/local_time.h"

namespace tandiq {
namespace {

const QString kListening = QStringLiteral("listening");

}  // namespace

ListeningSettingsStore::ListeningSettingsStore(std::shared_ptr<AppDatabase> database,
                                               std::shared_ptr<Clock> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

QCoro::Task<ListeningSettings> ListeningSettingsStore::read() {
    // Held by the coroutine itself, so the database outlives the query even if the store is
    // destroyed during the wait.
    std::shared_ptr<AppDatabase> database = database_;
    // Built outside the co_await: g++ 12 mishandles braced temporaries inside one.
    const SqlCondition condition = where(QStringLiteral("kind = ?"), {SqlValue(kListening)});
    const std::optional<ContextDocument> row =
        co_await database->selectSingleOrNull(database->contextDocuments(), condition);
    if (!row) {
        co_return kDefaultListeningSettings;
    }
    co_return decodeListeningSettings(row->content);
}

QCoro::Task<> ListeningSettingsStore::write(ListeningSettings settings) {
    std::shared_ptr<AppDatabase> database = database_;
    // Uses the same constant that read() searches for, so a written document is found again.
    ContextDocumentsCompanion document = ContextDocumentsCompanion::insert(
        kListening, kListening, encodeListeningSettings(settings), localNowMillis(*clock_));
    co_await database->upsert(database->contextDocuments(), std::move(document));
}

QCoro::Task<> ListeningSettingsStore::change(std::optional<bool> cloud, std::optional<bool> denoise,
                                             std::optional<MatchSensitivity> sensitivity) {
    // Starting from the stored settings keeps the values whose arguments are empty, and
    // cloudNoticeSeen as well.
    const ListeningSettings stored = co_await read();
    QCoro::Task<> store = write(stored.copyWith(cloud, denoise, sensitivity));
    co_await std::move(store);
}

}  // namespace tandiq
