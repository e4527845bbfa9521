/*
 * Compares speech model files with the shapes expected here and throws SpeechModelError at the
 * first mismatch. The public checks take the input names and metadata that readModel() extracts
 * from an ONNX header and test them through requireInputs() and metadata(), while the two text
 * formats go through readLines() and are tested line by line. Nothing is kept between calls. In
 * the transducer check the order matters, since the vocabulary size read from the encoder decides
 * whether and how the token file is checked.
 */
#include "core/services/speech_engine/model_checks.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/services/speech_engine/onnx_model_info.h"

namespace tandiq {

namespace {

// Rethrows the reader's plain runtime_error as SpeechModelError, which adds the path, so callers
// need to handle just one error type.
OnnxModelInfo readModel(const QString& path) {
    try {
        return readOnnxModelInfo(path);
    } catch (const std::runtime_error& error) {
        throw SpeechModelError(path, QString::fromStdString(error.what()));
    }
}

// Passes when the model's inputs equal one of the accepted lists exactly: same names, same count,
// same order. With {input, sr, h, c} accepted, a model listing {sr, input, h, c} is refused, as is
// one with a fifth input.
void requireInputs(const QString& path, const OnnxModelInfo& info,
                   const std::initializer_list<QStringList>& accepted) {
    for (const QStringList& inputs : accepted) {
        if (info.inputs == inputs) {
            return;
        }
    }
    throw SpeechModelError(path,
                           QStringLiteral("unexpected inputs (%1)").arg(info.inputs.join(u", ")));
}

// Throws for an absent key but accepts an empty value, so callers that need a usable value must
// test it themselves.
QString metadata(const QString& path, const OnnxModelInfo& info, const QString& key) {
    const auto found = info.metadata.find(key);
    if (found == info.metadata.end()) {
        throw SpeechModelError(path, QStringLiteral("metadata \"%1\" missing").arg(key));
    }
    return found->second;
}

// Splitting "a\nb\n" gives "a", "b" and an empty string; that last piece is just the end of the
// final line and is dropped so that line counts come out right. One such piece is removed at most,
// so a blank line at the end of the file still shows up as an empty entry. An empty file gives an
// empty list.
QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw SpeechModelError(path, QStringLiteral("cannot be read"));
    }
    const QByteArray data = file.readAll();
    QStringList lines = QString::fromUtf8(data).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// The file must hold one line more than the vocabulary size, the extra one being for the blank: a
// size of 1024 needs 1025 lines with ids 0 to 1024.
void checkTokens(const QString& path, int vocabularySize) {
    const QStringList lines = readLines(path);
    if (lines.size() != vocabularySize + 1) {
        throw SpeechModelError(path, QStringLiteral("%1 tokens where the model has %2")
                                         .arg(lines.size())
                                         .arg(vocabularySize + 1));
    }
    bool hasBlank = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(u' ');
        bool isNumber = false;
        // Ids must equal the zero-based line index, so the ninth line has to read like "abc 8". A
        // line that does not split into exactly two parts never reaches toInt(), leaving isNumber
        // false, and is refused by the next test.
        const int id = parts.size() == 2 ? parts[1].toInt(&isNumber) : -1;
        if (!isNumber || id != i || parts[0].isEmpty()) {
            throw SpeechModelError(path, QStringLiteral("line %1 is not \"token id\"").arg(i + 1));
        }
        hasBlank = hasBlank || parts[0] == u"<blk>";
    }
    if (!hasBlank) {
        throw SpeechModelError(path, QStringLiteral("no blank token <blk>"));
    }
}

}  // namespace

SpeechModelError::SpeechModelError(const QString& path, const QString& reason)
    : std::runtime_error(
          QStringLiteral("Speech model unusable: %1 (%2)").arg(path, reason).toStdString()) {}

void checkVadModel(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return;
    }
    // Silero VAD version 5 and version 4; other exports of it end the library.
    requireInputs(
        path, readModel(path),
        {{u"input"_qs, u"state"_qs, u"sr"_qs}, {u"input"_qs, u"sr"_qs, u"h"_qs, u"c"_qs}});
}

void checkTransducerModel(const QString& folder) {
    const QString encoderPath = folder + u"/encoder.int8.onnx"_qs;
    const QString decoderPath = folder + u"/decoder.int8.onnx"_qs;
    const QString joinerPath = folder + u"/joiner.int8.onnx"_qs;
    const QString tokensPath = folder + u"/tokens.txt"_qs;
    // Stays -1 when there is no encoder file; the token file is then left unchecked, as there is
    // no size to compare it with.
    int vocabularySize = -1;
    if (QFileInfo::exists(encoderPath)) {
        const OnnxModelInfo encoder = readModel(encoderPath);
        requireInputs(encoderPath, encoder, {{u"audio_signal"_qs, u"length"_qs}});
        bool isNumber = false;
        vocabularySize = metadata(encoderPath, encoder, u"vocab_size"_qs).toInt(&isNumber);
        // toInt() yields 0 for text that is no number, so isNumber tells a parse failure from a
        // real value; zero and negative sizes are refused too.
        if (!isNumber || vocabularySize <= 0) {
            throw SpeechModelError(encoderPath, QStringLiteral("bad metadata \"vocab_size\""));
        }
    }
    if (QFileInfo::exists(decoderPath)) {
        const OnnxModelInfo decoder = readModel(decoderPath);
        // Only the first two names are fixed; the other two inputs may be called anything. The
        // size test comes first so that the indexing after it stays in range.
        if (decoder.inputs.size() != 4 || decoder.inputs[0] != u"targets" ||
            decoder.inputs[1] != u"target_length") {
            throw SpeechModelError(
                decoderPath,
                QStringLiteral("unexpected inputs (%1)").arg(decoder.inputs.join(u", ")));
        }
    }
    if (QFileInfo::exists(joinerPath)) {
        requireInputs(joinerPath, readModel(joinerPath),
                      {{u"encoder_outputs"_qs, u"decoder_outputs"_qs}});
    }
    if (QFileInfo::exists(tokensPath) && vocabularySize > 0) {
        checkTokens(tokensPath, vocabularySize);
    }
}

void checkDenoiserModel(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return;
    }
    const OnnxModelInfo info = readModel(path);
    requireInputs(path, info, {{u"mix"_qs, u"conv_cache"_qs, u"tra_cache"_qs, u"inter_cache"_qs}});
    for (const char* key : {"conv_cache_shape", "tra_cache_shape", "inter_cache_shape"}) {
        // Called just for its exception when the key is missing; the value itself is not looked
        // at.
        metadata(path, info, QString::fromLatin1(key));
    }
}

void checkSpeakerModel(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return;
    }
    const OnnxModelInfo info = readModel(path);
    // Input names are not compared here: one non-weight input under any name is enough, together
    // with a "framework" entry.
    if (info.inputs.isEmpty()) {
        throw SpeechModelError(path, QStringLiteral("no inputs"));
    }
    metadata(path, info, u"framework"_qs);
}

void checkBpeVocab(const QString& path) {
    const QStringList lines = readLines(path);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(u'\t');
        bool isNumber = false;
        // The minus sign is cut off before parsing, so "abc<tab>-12" is read as 12, while
        // "abc<tab>12" leaves isNumber false and is refused. Splitting at the tab lets a token
        // contain spaces.
        if (parts.size() == 2 && parts[1].startsWith(u'-')) {
            parts[1].mid(1).toLongLong(&isNumber);
        }
        if (!isNumber || parts[0].isEmpty()) {
            throw SpeechModelError(path,
                                   QStringLiteral("line %1 is not \"token<tab>-id\"").arg(i + 1));
        }
    }
}

}  // namespace tandiq
