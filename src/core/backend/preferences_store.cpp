/*
 * Reads and writes single text values through a QSettings object that lives for one call. Each
 * operation gets it from openChecked(), which refuses one already in error, and both changing
 * operations end in commit(), so a failed write surfaces in the call that caused it.
 */
#include "core/backend/preferences_store.h"

#include <stdexcept>

#include <QSettings>

namespace tandiq {

SettingsPreferencesStore::SettingsPreferencesStore()
    : SettingsPreferencesStore([] { return std::make_unique<QSettings>(); }) {}

SettingsPreferencesStore::SettingsPreferencesStore(Opener open) : open_(std::move(open)) {}

std::unique_ptr<QSettings> SettingsPreferencesStore::openChecked() {
    std::unique_ptr<QSettings> settings = open_();
    if (!settings || settings->status() != QSettings::NoError) {
        throw std::runtime_error("The preferences store cannot be opened");
    }
    return settings;
}

// QSettings throws nothing and holds changes in memory, so sync() has to run before status() can
// show whether the write worked.
void SettingsPreferencesStore::commit(QSettings& settings) {
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw std::runtime_error("The preferences store cannot be written");
    }
}

std::optional<QString> SettingsPreferencesStore::value(const QString& key) {
    const std::unique_ptr<QSettings> settings = openChecked();
    const QVariant stored = settings->value(key);
    if (!stored.isValid() || stored.isNull()) {
        return std::nullopt;
    }
    return stored.toString();
}

void SettingsPreferencesStore::setValue(const QString& key, const QString& value) {
    const std::unique_ptr<QSettings> settings = openChecked();
    settings->setValue(key, value);
    commit(*settings);
}

// QSettings also drops everything below the key: removing "a" takes "a/b" with it.
void SettingsPreferencesStore::remove(const QString& key) {
    const std::unique_ptr<QSettings> settings = openChecked();
    settings->remove(key);
    commit(*settings);
}

}  // namespace tandiq
