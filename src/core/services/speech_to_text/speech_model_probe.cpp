#include "core/services/speech_to_text/speech_model_probe.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <mutex>
#include <set>

#include "core/platform/executable_path.h"
#include "core/services/speaker_id/speaker_embedder.h"
#include "core/services/speech_engine/sherpa_library.h"
#include "core/services/speech_to_text/speech_recognizer.h"

namespace tandiq {

namespace {

constexpr int kProbeTimeoutMs = 120000;

// The files a job loads, each with its size and change time.
QString identityOf(const SpeechJob& job) {
    const QString folder = job.modelsDir + u'/' + QLatin1String(SpeechRecognizer::kModelFolder);
    QStringList files = {job.modelsDir + u"/silero_vad.onnx"_qs,
                         folder + u"/encoder.int8.onnx"_qs,
                         folder + u"/decoder.int8.onnx"_qs,
                         folder + u"/joiner.int8.onnx"_qs,
                         folder + u"/tokens.txt"_qs,
                         job.hotwordsFile};
    if (job.denoise) {
        files << job.modelsDir + u"/gtcrn_simple.onnx"_qs;
    }
    if (job.voiceprint) {
        files << SpeakerEmbedder::speakerModelPath(job.modelsDir);
    }
    QStringList identity;
    for (const QString& file : files) {
        const QFileInfo info(file);
        identity << QStringLiteral("%1|%2|%3")
                        .arg(file)
                        .arg(info.exists() ? info.size() : -1)
                        .arg(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0);
    }
    return identity.join(u'\n');
}

std::mutex loadedMutex;
std::set<QString> loaded;

}  // namespace

QString speechCheckProgram() {
    QString file = QLatin1String(kSpeechCheckProgram);
#ifdef _WIN32
    file += u".exe"_qs;
#endif
    const QString configured = qEnvironmentVariable("TANDIQ_SPEECH_CHECK_DIR");
    for (const QString& folder : {configured, executableDir()}) {
        if (!folder.isEmpty() && QFileInfo::exists(folder + u'/' + file)) {
            return folder + u'/' + file;
        }
    }
    return {};
}

QStringList speechCheckArguments(const SpeechJob& job) {
    return {job.modelsDir, job.hotwordsFile, job.denoise ? u"1"_qs : u"0"_qs,
            job.voiceprint ? u"1"_qs : u"0"_qs};
}

SpeechJob speechCheckJob(const QStringList& arguments) {
    SpeechJob job;
    job.modelsDir = arguments.value(0);
    job.hotwordsFile = arguments.value(1);
    job.denoise = arguments.value(2) == u"1";
    if (arguments.value(3) == u"1") {
        job.voiceprint = std::vector<float>();
    }
    return job;
}

void probeSpeechModels(const SpeechJob& job) {
    const QString program = speechCheckProgram();
    if (program.isEmpty()) {
        return;
    }
    const QString identity = identityOf(job);
    {
        std::lock_guard lock(loadedMutex);
        if (loaded.count(identity) != 0) {
            return;
        }
    }
    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.start(program, speechCheckArguments(job));
    const bool finished = helper.waitForFinished(kProbeTimeoutMs);
    if (!finished) {
        helper.kill();
        helper.waitForFinished();
        throw SpeechEngineError(
            QStringLiteral("Loading the speech models in %1 took too long").arg(job.modelsDir));
    }
    if (helper.exitStatus() == QProcess::NormalExit) {
        if (helper.exitCode() == kSpeechCheckLoaded) {
            std::lock_guard lock(loadedMutex);
            loaded.insert(identity);
            return;
        }
        if (helper.exitCode() == kSpeechCheckRefused) {
            return;  // a clean refusal: the worker meets it again and reports it
        }
    }
    const QStringList said =
        QString::fromLocal8Bit(helper.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    throw SpeechEngineError(
        QStringLiteral("The speech library stopped while loading the models in %1; a model file "
                       "there is damaged or of the wrong kind%2")
            .arg(job.modelsDir,
                 said.isEmpty() ? QString() : u" ("_qs + said.last().trimmed() + u')'));
}

}  // namespace tandiq
