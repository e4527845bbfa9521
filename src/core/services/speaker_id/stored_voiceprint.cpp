/*
 * Writes a voiceprint as JSON text and reads it back. decode() checks the document's shape, the
 * field types, the base64 data and the time, and gives none at the first that fails, so a caller
 * never gets a partly filled voiceprint. Both directions must stay in step, as text written by
 * encode() is what decode() has to accept.
 */
#include "core/services/speaker_id/stored_voiceprint.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "core/services/speech_engine/pcm.h"

namespace tandiq {

namespace {

QString localTimeText(const QDateTime& time) {
    // Milliseconds only: the time keeps no finer part, so the microseconds
    // that the format adds when they are not zero never appear.
    return time.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_qs);
}

std::optional<QDateTime> parseDateTime(const QString& text) {
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A second try for longer fractions: 10:15:30.123456 is cut to 10:15:30.123.
    if (!time.isValid()) {
        // Qt reads at most three digits of fractions: drop the microseconds.
        static const QRegularExpression fraction(u"(\\.\\d{3})\\d+"_qs);
        QString trimmed = text;
        trimmed.replace(fraction, u"\\1"_qs);
        time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    }
    if (!time.isValid()) {
        return std::nullopt;
    }
    // A text without a zone is already read as local time; one with an offset is converted and
    // keeps its moment.
    return time.toLocalTime();
}

}  // namespace

QString StoredVoiceprint::encode() const {
    // The ordered type keeps the fields as inserted, where plain json would sort them by name.
    nlohmann::ordered_json document;
    document["v"] = 1;
    document["model"] = model.toStdString();
    document["createdAt"] = localTimeText(createdAt).toStdString();
    document["embedding"] = floatsToBytes(embedding).toBase64().toStdString();
    return QString::fromStdString(document.dump());
}

std::optional<StoredVoiceprint> StoredVoiceprint::decode(const QString& text) {
    // The last argument turns parse exceptions off. Damaged text becomes a discarded value, which
    // is not an object and so ends in none below.
    const nlohmann::json document = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto embedding = document.find("embedding");
    const auto createdAt = document.find("createdAt");
    const auto model = document.find("model");
    // The types are checked here because get<std::string>() throws on any other type.
    if (embedding == document.end() || !embedding->is_string() || createdAt == document.end() ||
        !createdAt->is_string() || model == document.end() || !model->is_string()) {
        return std::nullopt;
    }
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(embedding->get<std::string>()),
                                       QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& bytes = decoded.decoded;
    // A float takes four bytes, so 768 bytes make 192 floats while 770 bytes or none are refused.
    // Decoding aborts on a bad character instead of skipping it, which would shift the bytes after
    // it.
    if (!decoded || bytes.size() < 4 || bytes.size() % 4 != 0) {
        return std::nullopt;
    }
    const std::optional<QDateTime> time =
        parseDateTime(QString::fromStdString(createdAt->get<std::string>()));
    if (!time) {
        return std::nullopt;
    }
    return StoredVoiceprint{bytesToFloats(bytes), *time,
                            QString::fromStdString(model->get<std::string>())};
}

}  // namespace tandiq
