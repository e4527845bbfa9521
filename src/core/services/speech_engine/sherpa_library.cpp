/*
 * Loads the speech library at run time and hands out a table of its functions.
 * SherpaLibrary::get() picks a path on its first call, loadFrom() opens it, and bindAll() fills
 * the table after confirming the version. The outcome, good or bad, is kept for the rest of the
 * process, so later calls return the same table or throw the same message. The platform
 * differences are confined to openLibrary(), findSymbol() and the library's file name.
 */
#include "core/services/speech_engine/sherpa_library.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <mutex>
#include <optional>

#include "core/platform/executable_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tandiq {

namespace {

#ifdef _WIN32
const char kLibraryFile[] = "sherpa-onnx-c-api.dll";

// Returns null on failure and puts the system's error number into `error`. The altered search path
// makes Windows look for dependent DLLs in the library's own folder when a full path is given.
void* openLibrary(const QString& path, QString& error) {
    HMODULE module =
        LoadLibraryExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), nullptr,
                       LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        error = QStringLiteral("error %1").arg(GetLastError());
    }
    return reinterpret_cast<void*>(module);
}

void* findSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
const char kLibraryFile[] = "libsherpa-onnx-c-api.so";

void* openLibrary(const QString& path, QString& error) {
    // RTLD_NOW resolves the functions right away, so an incomplete installation fails here and not
    // in the middle of a later call. RTLD_LOCAL keeps the library's symbols out of the lookup of
    // libraries loaded afterwards.
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = QString::fromLocal8Bit(dlerror());
    }
    return handle;
}

void* findSymbol(void* library, const char* name) {
    return dlsym(library, name);
}
#endif

// F is deduced from the table's member, so the cast always yields that member's own pointer type.
// Nothing compares that type with the real function: the declarations in sherpa::Functions must
// match the library, which is why bindAll() insists on one exact version.
template <class F>
void bind(void* library, F& target, const char* name) {
    void* symbol = findSymbol(library, name);
    if (symbol == nullptr) {
        throw SpeechEngineError(
            QStringLiteral("The speech library lacks the function %1").arg(QLatin1String(name)));
    }
    target = reinterpret_cast<F>(symbol);
}

// Throws at the first missing name or on a version mismatch, leaving the table partly filled;
// loadFrom() then never returns it. A function added to sherpa::Functions needs its own line here,
// or its pointer stays null.
void bindAll(void* lib, sherpa::Functions& f) {
    bind(lib, f.getVersionStr, "SherpaOnnxGetVersionStr");
    // The version first: the other names may mean other things elsewhere.
    const QString version = QString::fromUtf8(f.getVersionStr());
    // Compared as plain text, so even a newer patch release is refused.
    if (version != QLatin1String(SherpaLibrary::kVersion)) {
        throw SpeechEngineError(
            QStringLiteral("The speech library has version %1, but this program needs exactly %2")
                .arg(version, QLatin1String(SherpaLibrary::kVersion)));
    }
    bind(lib, f.createOfflineRecognizer, "SherpaOnnxCreateOfflineRecognizer");
    bind(lib, f.destroyOfflineRecognizer, "SherpaOnnxDestroyOfflineRecognizer");
    bind(lib, f.createOfflineStream, "SherpaOnnxCreateOfflineStream");
    bind(lib, f.destroyOfflineStream, "SherpaOnnxDestroyOfflineStream");
    bind(lib, f.acceptWaveformOffline, "SherpaOnnxAcceptWaveformOffline");
    bind(lib, f.decodeOfflineStream, "SherpaOnnxDecodeOfflineStream");
    bind(lib, f.getOfflineStreamResult, "SherpaOnnxGetOfflineStreamResult");
    bind(lib, f.destroyOfflineRecognizerResult, "SherpaOnnxDestroyOfflineRecognizerResult");
    bind(lib, f.createVoiceActivityDetector, "SherpaOnnxCreateVoiceActivityDetector");
    bind(lib, f.destroyVoiceActivityDetector, "SherpaOnnxDestroyVoiceActivityDetector");
    bind(lib, f.vadAcceptWaveform, "SherpaOnnxVoiceActivityDetectorAcceptWaveform");
    bind(lib, f.vadEmpty, "SherpaOnnxVoiceActivityDetectorEmpty");
    bind(lib, f.vadFront, "SherpaOnnxVoiceActivityDetectorFront");
    bind(lib, f.destroySpeechSegment, "SherpaOnnxDestroySpeechSegment");
    bind(lib, f.vadPop, "SherpaOnnxVoiceActivityDetectorPop");
    bind(lib, f.vadFlush, "SherpaOnnxVoiceActivityDetectorFlush");
    bind(lib, f.vadReset, "SherpaOnnxVoiceActivityDetectorReset");
    bind(lib, f.createOnlineSpeechDenoiser, "SherpaOnnxCreateOnlineSpeechDenoiser");
    bind(lib, f.destroyOnlineSpeechDenoiser, "SherpaOnnxDestroyOnlineSpeechDenoiser");
    bind(lib, f.denoiserRun, "SherpaOnnxOnlineSpeechDenoiserRun");
    bind(lib, f.denoiserFlush, "SherpaOnnxOnlineSpeechDenoiserFlush");
    bind(lib, f.destroyDenoisedAudio, "SherpaOnnxDestroyDenoisedAudio");
    bind(lib, f.createSpeakerEmbeddingExtractor, "SherpaOnnxCreateSpeakerEmbeddingExtractor");
    bind(lib, f.destroySpeakerEmbeddingExtractor, "SherpaOnnxDestroySpeakerEmbeddingExtractor");
    bind(lib, f.speakerEmbeddingDim, "SherpaOnnxSpeakerEmbeddingExtractorDim");
    bind(lib, f.speakerCreateStream, "SherpaOnnxSpeakerEmbeddingExtractorCreateStream");
    bind(lib, f.speakerIsReady, "SherpaOnnxSpeakerEmbeddingExtractorIsReady");
    bind(lib, f.speakerComputeEmbedding, "SherpaOnnxSpeakerEmbeddingExtractorComputeEmbedding");
    bind(lib, f.speakerDestroyEmbedding, "SherpaOnnxSpeakerEmbeddingExtractorDestroyEmbedding");
    bind(lib, f.onlineStreamAcceptWaveform, "SherpaOnnxOnlineStreamAcceptWaveform");
    bind(lib, f.onlineStreamInputFinished, "SherpaOnnxOnlineStreamInputFinished");
    bind(lib, f.destroyOnlineStream, "SherpaOnnxDestroyOnlineStream");
}

}  // namespace

// Lists the places in order of preference: the configured folder, "speech-runtime" beside the
// program, then the program's own folder. Existence is not tested here; get() does that.
QStringList SherpaLibrary::candidatePaths() {
    const QString file = QString::fromLatin1(kLibraryFile);
    QStringList paths;
    const QString configured = qEnvironmentVariable("TANDIQ_SPEECH_RUNTIME");
    if (!configured.isEmpty()) {
        paths << configured + QLatin1Char('/') + file;
    }
    paths << executableDir() + QStringLiteral("/speech-runtime/") + file;
    paths << executableDir() + QLatin1Char('/') + file;
    return paths;
}

sherpa::Functions SherpaLibrary::loadFrom(const QString& path) {
    QString error;
    // The handle is not stored anywhere, since nothing needs it once the functions are bound.
    void* library = openLibrary(path, error);
    if (library == nullptr) {
        throw SpeechEngineError(
            QStringLiteral("The speech library %1 could not be loaded: %2").arg(path, error));
    }
    // The library stays loaded for the life of the process, also when it is
    // refused: objects of another version must never be unloaded under us.
    sherpa::Functions functions{};
    bindAll(library, functions);
    return functions;
}

// Threads that call this at the same time wait until the first one has finished loading. The table
// is not changed after that, so the returned reference can be used without a lock and stays valid
// until the statics are destroyed at exit.
const sherpa::Functions& SherpaLibrary::get() {
    static std::once_flag once;
    static std::optional<sherpa::Functions> loaded;
    static QString failure;
    std::call_once(once, [] {
        const QStringList paths = candidatePaths();
        QString path = QString::fromLatin1(kLibraryFile);  // the system's search path
        for (const QString& candidate : paths) {
            // The first file that exists is the only one tried: if it fails to load or has the
            // wrong version, later candidates are not used instead. When none exists, the bare
            // file name is left to the system loader.
            if (QFileInfo::exists(candidate)) {
                path = candidate;
                break;
            }
        }
        try {
            loaded = loadFrom(path);
        } catch (const SpeechEngineError& error) {
            failure = QString::fromStdString(error.what());
        }
    });
    if (!loaded) {
        throw SpeechEngineError(failure);
    }
    return *loaded;
}

}  // namespace tandiq
