#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

class QSettings;

namespace tandiq {

// The platform's key-value preferences store: texts under text keys. The
// backend client keeps its PKCE code verifier here; the session storage reads
// an old session from here once. Operations throw std::runtime_error when the
// store cannot be read or written.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual std::optional<QString> value(const QString& key) = 0;
    virtual void setValue(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// PreferencesStore over QSettings. Each operation opens the settings anew
// through `open`, so tests give their own file and nothing is cached.
class SettingsPreferencesStore final : public PreferencesStore {
public:
    using Opener = std::function<std::unique_ptr<QSettings>()>;

    // The default opener: the application's own QSettings (organisation and
    // application names of the running program).
    SettingsPreferencesStore();
    explicit SettingsPreferencesStore(Opener open);

    std::optional<QString> value(const QString& key) override;
    void setValue(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    std::unique_ptr<QSettings> openChecked();
    void commit(QSettings& settings);

    Opener open_;
};

}  // namespace tandiq
