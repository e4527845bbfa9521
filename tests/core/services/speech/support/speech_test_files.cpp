/*
 * Prepares what the speech tests run on: folders of model files, and audio made on the spot.
 * ModelsFolder copies the chosen models into a temporary folder under the relative names the
 * program looks for. Spoken text comes from two command-line programs and becomes float samples,
 * which pcmChunks() cuts up and toPcm() encodes as bytes for a worker. A failed copy, write or
 * program run throws std::runtime_error, so the test ends at the cause.
 */
#include "speech_test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/services/speech_engine/pcm.h"

namespace tandiq::test {

namespace {

void copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy() refuses to overwrite, so an existing target has to go first. When there is
    // none, remove() returns false, which does no harm.
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        throw std::runtime_error(("cannot copy " + from + " to " + to).toStdString());
    }
}

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() also returns false when the program could not be started, so an
    // uninstalled program ends here just like one that runs longer than 30 s.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        throw std::runtime_error(
            (program + " failed: " + process.readAllStandardError()).toStdString());
    }
    return process.readAllStandardOutput();
}

}  // namespace

QString speechRuntimeDir() {
    return QStringLiteral(TANDIQ_TEST_SPEECH_RUNTIME);
}

QString tinyModelsDir() {
    return QStringLiteral(TANDIQ_TEST_TINY_MODELS);
}

QString realDenoiserPath() {
    // Beside the project's folder; a git worktree sits one level deeper.
    for (const char* shared : {"/../shared", "/../../shared"}) {
        const QString path = QStringLiteral(TANDIQ_TEST_SOURCE_ROOT) + QLatin1String(shared) +
                             u"/models/gtcrn/gtcrn_simple.onnx"_qs;
        if (QFileInfo::exists(path)) {
            return QFileInfo(path).canonicalFilePath();
        }
    }
    return {};
}

ModelsFolder::ModelsFolder(Contents contents) {
    layOut(path(), contents);
}

void ModelsFolder::layOut(const QString& folder, Contents contents) {
    const auto copy = [&folder](const QString& source, const QString& relative) {
        copyFile(source, folder + u'/' + relative);
    };
    if (contents.vad) {
        copy(speechRuntimeDir() + u"/silero_vad.onnx"_qs, u"silero_vad.onnx"_qs);
    }
    if (contents.recognizer) {
        for (const char* name :
             {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"}) {
            const QString relative =
                u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8/"_qs + QLatin1String(name);
            copy(tinyModelsDir() + u'/' + relative, relative);
        }
    }
    if (contents.speaker) {
        copy(tinyModelsDir() + u"/speaker/nemo_en_titanet_small.onnx"_qs,
             u"speaker/nemo_en_titanet_small.onnx"_qs);
    }
    // A denoiser that is asked for but not on this machine is left out without an error. Tests
    // that depend on it check realDenoiserPath() themselves and skip.
    if (contents.denoiser && !realDenoiserPath().isEmpty()) {
        copy(realDenoiserPath(), u"gtcrn_simple.onnx"_qs);
    }
}

QString ModelsFolder::recognizerFolder() const {
    return file(u"sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8"_qs);
}

void ModelsFolder::write(const QString& relative, const QByteArray& content) const {
    QFile out(file(relative));
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) < 0) {
        throw std::runtime_error("cannot write " + relative.toStdString());
    }
}

void ModelsFolder::copyFrom(const QString& source, const QString& relative) const {
    copyFile(source, file(relative));
}

std::vector<float> spokenSamples(const QString& text) {
    // Holds the WAV file until sox has read it. The silence effect trims only the front, so the
    // audio is reversed, trimmed again and reversed back to reach the end.
    QTemporaryDir dir;
    const QString wav = dir.filePath(u"speech.wav"_qs);
    run(u"espeak-ng"_qs, {u"-v"_qs, u"en-us"_qs, u"-w"_qs, wav, text});
    // Trim the synthesiser's own leading and trailing silence.
    const QByteArray raw =
        run(u"sox"_qs,
            {wav,           u"-r"_qs,   u"16000"_qs,  u"-c"_qs,     u"1"_qs,       u"-b"_qs,
             u"16"_qs,      u"-e"_qs,   u"signed"_qs, u"-t"_qs,     u"raw"_qs,     u"-"_qs,
             u"silence"_qs, u"1"_qs,    u"0.01"_qs,   u"1%"_qs,     u"reverse"_qs, u"silence"_qs,
             u"1"_qs,       u"0.01"_qs, u"1%"_qs,     u"reverse"_qs});
    return pcmToSamples(raw);
}

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(std::lround(seconds * 16000)), 0.0f);
}

QByteArray toPcm(const std::vector<float>& samples) {
    QByteArray pcm(static_cast<qsizetype>(samples.size() * 2), '\0');
    for (size_t i = 0; i < samples.size(); ++i) {
        // Scaling gives 0.5 -> 16384 and -1.0 -> -32768, but 1.0 -> 32768, which does not fit 16
        // bits and is clipped to 32767. Unclipped, it would wrap to the most negative value.
        const long value = std::clamp(std::lround(samples[i] * 32768.0f), -32768L, 32767L);
        // The unsigned type makes the shift below bring in zeros: -2 becomes 0xFFFE and is stored
        // as FE, FF.
        const auto word = static_cast<uint16_t>(static_cast<int16_t>(value));
        pcm[static_cast<qsizetype>(2 * i)] = static_cast<char>(word & 0xff);
        pcm[static_cast<qsizetype>(2 * i + 1)] = static_cast<char>(word >> 8);
    }
    return pcm;
}

std::vector<QByteArray> pcmChunks(const std::vector<float>& samples, size_t chunkSamples) {
    std::vector<QByteArray> chunks;
    // 8000 samples in chunks of 700 give 12 chunks, the last of 300; no samples give no chunks.
    // chunkSamples must not be 0, or the loop would not advance.
    for (size_t start = 0; start < samples.size(); start += chunkSamples) {
        const size_t end = std::min(samples.size(), start + chunkSamples);
        chunks.push_back(toPcm(std::vector<float>(samples.begin() + static_cast<long>(start),
                                                  samples.begin() + static_cast<long>(end))));
    }
    return chunks;
}

}  // namespace tandiq::test
