/*
 * Keeps one voiceprint for each database name as encoded text in the secret store. save() adds the
 * time and the current model's name, and read() accepts only a document carrying that same name.
 * The key is built anew on each call, so a change of the open database takes effect with the next
 * one.
 */
#include "core/services/speaker_id/voiceprint_store.h"

#include "core/async/local_time.h"
#include "core/services/speaker_id/speaker_embedder.h"

namespace tandiq {

VoiceprintStore::VoiceprintStore(std::shared_ptr<SecretStore> secrets, DatabaseName databaseName,
                                 std::shared_ptr<const Clock> clock)
    : secrets_(std::move(secrets)),
      databaseName_(std::move(databaseName)),
      clock_(std::move(clock)) {}

QString VoiceprintStore::key() const {
    return u"voiceprint."_qs + databaseName_();
}

QCoro::Task<std::optional<StoredVoiceprint>> VoiceprintStore::read() {
    const std::optional<QString> text = co_await secrets_->read(key());
    if (!text) {
        co_return std::nullopt;
    }
    std::optional<StoredVoiceprint> voiceprint = StoredVoiceprint::decode(*text);
    // Embeddings of different models cannot be compared, so a voiceprint from another model counts
    // as none.
    if (!voiceprint || voiceprint->model != QLatin1String(SpeakerEmbedder::kModelName)) {
        co_return std::nullopt;
    }
    co_return std::optional<StoredVoiceprint>(*voiceprint);
}

QCoro::Task<StoredVoiceprint> VoiceprintStore::save(Embedding embedding) {
    const StoredVoiceprint voiceprint{std::move(embedding), localNowMillis(*clock_),
                                      QLatin1String(SpeakerEmbedder::kModelName)};
    // The voiceprint is returned only after the write has finished, so a failed write never looks
    // like a saved one.
    co_await secrets_->write(key(), voiceprint.encode());
    co_return StoredVoiceprint(voiceprint);
}

QCoro::Task<> VoiceprintStore::remove() {
    co_await secrets_->remove(key());
}

}  // namespace tandiq
