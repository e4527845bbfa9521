#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/clock.h"
#include "core/services/secret_store/secret_store.h"
#include "core/services/speaker_id/stored_voiceprint.h"

namespace tandiq {

// The open account's voiceprint, kept in the secret store under
// "voiceprint." and the open database's name, so each account (and the
// signed-out database) has its own.
class VoiceprintStore {
public:
    using DatabaseName = std::function<QString()>;

    // `clock` stamps each voiceprint saved.
    VoiceprintStore(std::shared_ptr<SecretStore> secrets, DatabaseName databaseName,
                    std::shared_ptr<const Clock> clock);
    virtual ~VoiceprintStore() = default;

    // None when nothing is stored, the document is damaged, or it was made
    // with another model than the current one.
    virtual QCoro::Task<std::optional<StoredVoiceprint>> read();
    // Failures of the secret store reach the caller.
    virtual QCoro::Task<StoredVoiceprint> save(Embedding embedding);
    virtual QCoro::Task<> remove();

    QString key() const;

private:
    std::shared_ptr<SecretStore> secrets_;
    DatabaseName databaseName_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace tandiq
