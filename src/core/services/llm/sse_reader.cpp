#include "core/services/llm/sse_reader.h"

#include <QStringDecoder>
#include <nlohmann/json.hpp>

namespace tandiq {
namespace {

// How many bytes at the end of `bytes` begin a UTF-8 character that is not
// complete yet (0 when the bytes end on a character boundary). Invalid
// sequences are left for the decoder to reject.
qsizetype incompleteTail(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back for the lead
        }
        qsizetype length = 1;
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
        }
        return length > back ? back : 0;
    }
    return 0;
}

std::optional<QString> decodeUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

const QString kNotUtf8 = QStringLiteral("The AI reply is not valid UTF-8");

const QString kDataField = QStringLiteral("data:");
const QString kDone = QStringLiteral("[DONE]");

}  // namespace

QString normalizePiece(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if ((c == u' ' && i + 1 < size && text[i + 1] == u'\u2014') || c == u'\u2014') {
            out.append(QStringLiteral(" - "));
            i += c == u' ' ? 1 : 0;  // now at the em dash
            if (i + 1 < size && text[i + 1] == u' ') {
                ++i;
            }
            continue;
        }
        switch (c) {
            case u'\u2010':
            case u'\u2011':
            case u'\u2012':
            case u'\u2013':
            case u'\u2212':
                out.append(u'-');
                break;
            case u'\u00A0':
            case u'\u202F':
            case u'\u2007':
                out.append(u' ');
                break;
            default:
                out.append(QChar(c));
        }
    }
    return out;
}

SseReader::Output SseReader::feed(QByteArrayView bytes) {
    Output output;
    if (done_) {
        return output;
    }
    carry_.append(bytes.data(), bytes.size());
    const qsizetype complete = carry_.size() - incompleteTail(carry_);
    const std::optional<QString> text = decodeUtf8(QByteArrayView(carry_.constData(), complete));
    carry_.remove(0, complete);
    if (!text) {
        fail(kNotUtf8, output);
        return output;
    }
    takeText(*text, output);
    return output;
}

SseReader::Output SseReader::finish() {
    Output output;
    if (done_) {
        return output;
    }
    if (!carry_.isEmpty()) {
        fail(kNotUtf8, output);
        return output;
    }
    if (!line_.isEmpty()) {
        takeLine(output);
    }
    done_ = true;
    return output;
}

void SseReader::takeText(const QString& text, Output& output) {
    for (const QChar c : text) {
        if (done_) {
            break;
        }
        if (c == u'\n') {
            if (!afterCarriageReturn_) {
                takeLine(output);
            }
            afterCarriageReturn_ = false;
        } else if (c == u'\r') {
            takeLine(output);
            afterCarriageReturn_ = true;
        } else {
            line_.append(c);
            afterCarriageReturn_ = false;
        }
    }
    output.done = done_ && !output.error;
}

void SseReader::fail(const QString& message, Output& output) {
    done_ = true;
    output.error = message;
}

void SseReader::takeLine(Output& output) {
    const QString line = std::move(line_);
    line_.clear();
    if (!line.startsWith(kDataField)) {
        return;
    }
    const QString payload = line.mid(kDataField.size()).trimmed();
    if (payload == kDone) {
        done_ = true;
        output.done = true;
        return;
    }
    const QByteArray utf8 = payload.toUtf8();
    const auto value = nlohmann::json::parse(utf8.constData(), utf8.constData() + utf8.size(),
                                             nullptr, /*allow_exceptions=*/false);
    if (!value.is_object()) {
        fail(value.is_discarded()
                 ? QStringLiteral("The AI reply has a data line that is not JSON")
                 : QStringLiteral("The AI reply has a data line that is not a JSON object"),
             output);
        return;
    }
    const auto piece = value.find("t");
    if (piece == value.end() || !piece->is_string() ||
        piece->get_ref<const std::string&>().empty()) {
        return;
    }
    output.pieces.push_back(
        normalizePiece(QString::fromStdString(piece->get_ref<const std::string&>())));
}

}  // namespace tandiq
