/*
 * Turns the raw bytes of an event stream into display-ready text pieces. Bytes gather in `carry_`
 * until they form whole characters, characters gather in `line_` until a line break, and each
 * finished line is then parsed. `done_` is shared by all stages: once a line ends the reply or an
 * error occurs, the remaining input is ignored. A caller feeds each read in order and calls finish
 * once at the end of the body.
 */
#include "core/services/llm/sse_reader.h"

#include <nlohmann/json.hpp>

namespace tandiq {
namespace {

struct Utf8Scan {
    // Bytes from the start that form whole, valid characters.
    qsizetype valid = 0;
    // Whether a malformed sequence follows them (otherwise the rest, if
    // any, is the start of a character cut off by the end of the bytes).
    bool malformed = false;
};

// Scans UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
Utf8Scan scanUtf8(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        qsizetype length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Leads 0x80 to 0xC1 are rejected: they are either continuation bytes or could only start
        // an overlong form.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Only the second byte has a range that depends on the lead. For example, E0 80 is
            // overlong and ED A0 starts a surrogate, so both are malformed at once, even before a
            // third byte arrives.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return {i, true};
        }
        for (qsizetype k = 1; k < length; ++k) {
            // The bytes seen so far all fit, so this is a cut and not an error: E2 80 at the end
            // of a read waits for its third byte.
            if (i + k >= size) {
                return {i, false};
            }
            const unsigned char next = data[i + k];
            const bool fits = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
            if (!fits) {
                return {i, true};
            }
        }
        i += length;
    }
    return {i, false};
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
    // The lines before a malformed byte count, however the body was cut into reads.
    const Utf8Scan scan = scanUtf8(carry_);
    const QString text = QString::fromUtf8(carry_.constData(), scan.valid);
    carry_.remove(0, scan.valid);
    takeText(text, output);
    // Text before the bad bytes has been taken already, so its pieces are kept. If that text held
    // "[DONE]", the bad bytes belong to the ignored rest and raise no error.
    if (scan.malformed && !done_) {
        fail(kNotUtf8, output);
    }
    return output;
}

SseReader::Output SseReader::finish() {
    Output output;
    if (done_) {
        return output;
    }
    // Leftover bytes can only be an unfinished character here, since feed consumes whole ones. The
    // pending line is then dropped unparsed.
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
            // The line break of a "\r\n" pair was already taken at "\r". The flag is a member, so
            // this holds even when the pair is split across two reads.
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
    // An error also sets `done_`, but `done` is reported only for a regular end.
    output.done = done_ && !output.error;
}

void SseReader::fail(const QString& message, Output& output) {
    done_ = true;
    output.error = message;
}

void SseReader::takeLine(Output& output) {
    const QString line = std::move(line_);
    // A moved-from string has no guaranteed content, so it is cleared before the next line starts.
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
    // A discarded parse result is not an object either, so this one test catches both failures; an
    // empty "data:" line fails here too.
    if (!value.is_object()) {
        fail(value.is_discarded()
                 ? QStringLiteral("The AI reply has a data line that is not JSON")
                 : QStringLiteral("The AI reply has a data line that is not a JSON object"),
             output);
        return;
    }
    const auto piece = value.find("t");
    // An object without usable text is skipped quietly, so events that carry other fields do not
    // end the reply.
    if (piece == value.end() || !piece->is_string() ||
        piece->get_ref<const std::string&>().empty()) {
        return;
    }
    output.pieces.push_back(
        normalizePiece(QString::fromStdString(piece->get_ref<const std::string&>())));
}

}  // namespace tandiq
