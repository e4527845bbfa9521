/*
 * Tries out a set of models in a separate process, so that a crash of the speech library becomes
 * an exception here. probeModelsInHelper() finds the helper, skips sets already known to load,
 * runs it and turns its exit into a return or a SpeechEngineError. The sets that loaded are
 * remembered for the life of the process under a mutex, which is not held while the helper runs,
 * so two threads may probe the same set at once.
 */
#include "core/services/speech_engine/model_probe.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <mutex>
#include <set>

#include "core/platform/executable_path.h"
#include "core/services/speech_engine/sherpa_library.h"

namespace tandiq {

namespace {

constexpr int kProbeTimeoutMs = 120000;

// Builds the key from the arguments plus one "path|size|milliseconds" line per file. A missing
// file counts as "path|-1|0", so the key changes once it appears.
QString identityOf(const QStringList& arguments, const QStringList& files) {
    QStringList identity = arguments;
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
    QString file = u"tandiq-speech-check"_qs;
#ifdef _WIN32
    file += u".exe"_qs;
#endif
    const QString configured = qEnvironmentVariable("TANDIQ_SPEECH_CHECK_DIR");
    // An empty folder must be skipped, or the joined path would start at the root of the file
    // system.
    for (const QString& folder : {configured, executableDir()}) {
        if (!folder.isEmpty() && QFileInfo::exists(folder + u'/' + file)) {
            return folder + u'/' + file;
        }
    }
    return {};
}

void probeModelsInHelper(const QStringList& arguments, const QStringList& files,
                         const QString& modelsDir) {
    const QString program = speechCheckProgram();
    if (program.isEmpty()) {
        return;
    }
    // Taken before the helper starts: a file replaced during the probe is then recorded under its
    // old size and time, and the new one is probed next time.
    const QString identity = identityOf(arguments, files);
    {
        std::lock_guard lock(loadedMutex);
        if (loaded.count(identity) != 0) {
            return;
        }
    }
    QProcess helper;
    helper.start(program, arguments);
    if (!helper.waitForFinished(kProbeTimeoutMs)) {
        helper.kill();
        helper.waitForFinished();
        throw SpeechEngineError(
            QStringLiteral("Loading the speech models in %1 took too long").arg(modelsDir));
    }
    // The exit code means something only after a normal exit, hence this test first. A crash or
    // another code goes on to the error below.
    if (helper.exitStatus() == QProcess::NormalExit) {
        if (helper.exitCode() == kSpeechCheckLoaded) {
            std::lock_guard lock(loadedMutex);
            loaded.insert(identity);
            return;
        }
        // Not added to the loaded sets, so the same files are probed again on the next call.
        if (helper.exitCode() == kSpeechCheckRefused) {
            return;  // a clean refusal: the worker meets it again and reports it
        }
    }
    const QStringList said =
        QString::fromLocal8Bit(helper.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    throw SpeechEngineError(
        QStringLiteral("The speech library stopped while loading the models in %1; a model file "
                       "there is damaged or of the wrong kind%2")
            .arg(modelsDir, said.isEmpty() ? QString() : u" ("_qs + said.last().trimmed() + u')'));
}

}  // namespace tandiq
