#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace tandiq::test {

// The build tree's speech library folder and generated tiny models.
QString speechRuntimeDir();
QString tinyModelsDir();
// The trained GTCRN denoiser shared by the project's machines; empty when
// this machine does not have it.
QString realDenoiserPath();

// A models folder of its own for one test, laid out as the program expects
// it: the real Silero VAD, the tiny transducer and, when asked, the tiny
// speaker model and the real denoiser. Tests may damage its files at will.
class ModelsFolder {
public:
    struct Contents {
        bool vad = true;
        bool recognizer = true;
        bool speaker = false;
        bool denoiser = false;
    };

    explicit ModelsFolder(Contents contents);
    ModelsFolder() : ModelsFolder(Contents{}) {}

    // The same layout in a folder that outlives the test, e.g. beside an
    // installed program.
    static void layOut(const QString& folder, Contents contents);

    QString path() const { return dir_.path(); }
    QString recognizerFolder() const;
    QString file(const QString& relative) const { return path() + u'/' + relative; }

    // Replaces a file of the folder with `content`.
    void write(const QString& relative, const QByteArray& content) const;
    void copyFrom(const QString& source, const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// 16 kHz mono samples of espeak-ng saying `text` (en-us), trimmed of the
// leading and trailing silence, so its first and last samples are speech.
std::vector<float> spokenSamples(const QString& text);
std::vector<float> silence(double seconds);
// Samples as 16-bit little-endian PCM, clipped to the 16-bit range.
QByteArray toPcm(const std::vector<float>& samples);
// Consecutive PCM chunks of `chunkSamples` samples (the last may be shorter).
std::vector<QByteArray> pcmChunks(const std::vector<float>& samples, size_t chunkSamples);

}  // namespace tandiq::test
