#pragma once

#include <functional>
#include <memory>

#include "core/services/secret_store/secret_cipher.h"
#include "core/services/secret_store/secret_store.h"

namespace tandiq {

// One protected file per key: <application-support>/secrets/<key>.bin, the key
// with every character outside A-Z a-z 0-9 . _ - replaced by "_". The file
// holds exactly the cipher's sealed bytes of the value's UTF-8. Files are
// written whole (a temporary file renamed over the old one after a flush to
// disk) and readable by the owner only. Keeps no state besides its parts.
class DeviceSecretStore final : public SecretStore {
public:
    using FolderLookup = std::function<QString()>;

    DeviceSecretStore(std::shared_ptr<const SecretCipher> cipher, FolderLookup applicationSupport);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QString fileFor(const QString& key) const;
    static QString fileNameFor(const QString& key);
    // The secret's name as the cipher sees it: the file name without ".bin".
    static QString nameFor(const QString& key);

private:
    std::shared_ptr<const SecretCipher> cipher_;
    FolderLookup applicationSupport_;
};

}  // namespace tandiq
