/*
 * Gives the compiler the layouts and call signatures needed to use the speech library. A caller
 * fills a config, passes its address to a create function and gets a pointer to an opaque object,
 * which goes into the working calls and at the end into the matching destroy function. Segments,
 * denoised audio and recognition results also come back as pointers with a destroy function of
 * their own, so their contents must be copied before that call. Offsets given below assume 8-byte
 * pointers.
 */
#pragma once

#include <cstdint>

// Our own declarations of the parts of the sherpa-onnx C interface that we
// use, written to match the memory layout of release 1.13.8 (the library
// ships no header). Every member the library reads must be present and in
// order, including the model families we never set: the library reads the
// whole structure. Newer releases changed these layouts, which is why the
// loader refuses any other version.
namespace tandiq::sherpa {

// Texts the library reads; unset ones are empty, never null (the library
// measures some of them without checking for null).
using CText = const char*;

struct FeatureConfig {
    int32_t sampleRate = 0;
    int32_t featureDim = 0;
};

// Stands in for every model family that is configured by a single path. A struct holding one
// pointer is laid out like the pointer itself, so nesting it adds no padding.
struct OnePath {
    CText model = "";
};

struct TransducerModelConfig {
    CText encoder = "";
    CText decoder = "";
    CText joiner = "";
};

struct WhisperModelConfig {
    CText encoder = "";
    CText decoder = "";
    CText language = "";
    CText task = "";
    // Three 4-byte members after four pointers end at byte 44, and the compiler pads the struct to
    // 48. Dropping one of them would leave 40 and shift whatever follows in OfflineModelConfig.
    int32_t tailPaddings = 0;
    int32_t enableTokenTimestamps = 0;
    int32_t enableSegmentTimestamps = 0;
};

struct CanaryModelConfig {
    CText encoder = "";
    CText decoder = "";
    CText srcLang = "";
    CText tgtLang = "";
    int32_t usePnc = 0;
};

struct EncoderDecoderConfig {
    CText encoder = "";
    CText decoder = "";
};

struct MoonshineModelConfig {
    CText preprocessor = "";
    CText encoder = "";
    CText uncachedDecoder = "";
    CText cachedDecoder = "";
    CText mergedDecoder = "";
};

struct SenseVoiceModelConfig {
    CText model = "";
    CText language = "";
    int32_t useItn = 0;
};

struct FunAsrNanoModelConfig {
    CText encoderAdaptor = "";
    CText llm = "";
    CText embedding = "";
    CText tokenizer = "";
    CText systemPrompt = "";
    CText userPrompt = "";
    // These four 4-byte members fill bytes 48 to 64, so language follows without a gap. The lone
    // itn at 72 is followed by 4 bytes of padding, which puts hotwords at 80.
    int32_t maxNewTokens = 0;
    float temperature = 0;
    float topP = 0;
    int32_t seed = 0;
    CText language = "";
    int32_t itn = 0;
    CText hotwords = "";
};

struct Qwen3AsrModelConfig {
    CText convFrontend = "";
    CText encoder = "";
    CText decoder = "";
    CText tokenizer = "";
    // Five 4-byte members run from 32 to 52, then padding moves hotwords to 56.
    int32_t maxTotalLen = 0;
    int32_t maxNewTokens = 0;
    float temperature = 0;
    float topP = 0;
    int32_t seed = 0;
    CText hotwords = "";
};

struct CohereTranscribeModelConfig {
    CText encoder = "";
    CText decoder = "";
    CText language = "";
    int32_t usePunct = 0;
    int32_t useItn = 0;
};

// Nested defaults make every text in here empty, so a caller sets only the family it uses plus the
// common members. Members must not be sorted or grouped, because a moved one shifts the offsets of
// those between its old and new place.
struct OfflineModelConfig {
    TransducerModelConfig transducer;
    OnePath paraformer;
    OnePath nemoCtc;
    WhisperModelConfig whisper;
    OnePath tdnn;
    CText tokens = "";
    int32_t numThreads = 0;
    int32_t debug = 0;
    CText provider = "";
    CText modelType = "";
    CText modelingUnit = "";
    CText bpeVocab = "";
    CText telespeechCtc = "";
    SenseVoiceModelConfig senseVoice;
    MoonshineModelConfig moonshine;
    EncoderDecoderConfig fireRedAsr;
    OnePath dolphin;
    OnePath zipformerCtc;
    CanaryModelConfig canary;
    OnePath wenetCtc;
    OnePath omnilingual;
    OnePath medAsr;
    FunAsrNanoModelConfig funAsrNano;
    OnePath fireRedAsrCtc;
    Qwen3AsrModelConfig qwen3Asr;
    CohereTranscribeModelConfig cohereTranscribe;
};

struct LanguageModelConfig {
    CText model = "";
    float scale = 0;
};

struct HomophoneReplacerConfig {
    CText dictDir = "";
    CText lexicon = "";
    CText ruleFsts = "";
};

struct OfflineRecognizerConfig {
    FeatureConfig featConfig;
    OfflineModelConfig modelConfig;
    LanguageModelConfig lmConfig;
    CText decodingMethod = "";
    // A single int32_t between two pointers: 4 bytes of padding follow it, as they do after
    // hotwordsScore.
    int32_t maxActivePaths = 0;
    CText hotwordsFile = "";
    float hotwordsScore = 0;
    CText ruleFsts = "";
    CText ruleFars = "";
    float blankPenalty = 0;
    HomophoneReplacerConfig hr;
};

// Only to be used through a pointer the library returned. It is smaller than the real object, so
// copying it, creating one or stepping through an array of them would go wrong.
struct OfflineRecognizerResult {
    // Owned by the result; copy it before destroyOfflineRecognizerResult.
    CText text;
    // Further members follow; we read only the text and let the library free
    // the whole result.
};

struct SileroVadModelConfig {
    CText model = "";
    float threshold = 0;
    float minSilenceDuration = 0;
    float minSpeechDuration = 0;
    int32_t windowSize = 0;
    float maxSpeechDuration = 0;
};

// sileroVad takes bytes 0 to 32 (28 used), provider sits at 40, debug at 48 and tenVad at 56.
// Leaving tenVad out would make the library read past the end of the struct.
struct VadModelConfig {
    SileroVadModelConfig sileroVad;
    int32_t sampleRate = 0;
    int32_t numThreads = 0;
    CText provider = "";
    int32_t debug = 0;
    SileroVadModelConfig tenVad;  // the same shape; left unset
};

// Filled by the library, hence no defaults. The samples are valid until destroySpeechSegment.
struct SpeechSegment {
    int32_t start;
    float* samples;
    int32_t n;
};

struct DenoiserModelConfig {
    OnePath gtcrn;
    int32_t numThreads = 0;
    int32_t debug = 0;
    CText provider = "";
    OnePath dpdfNet;
    float attenuationLimitDb = 0;
};

struct DenoisedAudio {
    const float* samples;
    int32_t n;
    int32_t sampleRate;
};

struct SpeakerEmbeddingExtractorConfig {
    CText model = "";
    int32_t numThreads = 0;
    int32_t debug = 0;
    CText provider = "";
};

// Opaque objects of the library.
struct OfflineRecognizer;
// Declared but not defined, so our code can hold and pass pointers to these types but cannot look
// inside them. They are released through their destroy functions, never with delete.
struct OfflineStream;
struct OnlineStream;
struct VoiceActivityDetector;
struct OnlineSpeechDenoiser;
struct SpeakerEmbeddingExtractor;

// The functions we call, in the library's calling convention.
struct Functions {
    // The order of members in this table is free, since the library never reads it. The signatures
    // are not: a symbol looked up at run time carries no type, so the compiler cannot notice a
    // wrong parameter list.
    const char* (*getVersionStr)();

    const OfflineRecognizer* (*createOfflineRecognizer)(const OfflineRecognizerConfig*);
    void (*destroyOfflineRecognizer)(const OfflineRecognizer*);
    const OfflineStream* (*createOfflineStream)(const OfflineRecognizer*);
    void (*destroyOfflineStream)(const OfflineStream*);
    // The sample rate comes before the samples and the count after them. denoiserRun takes
    // samples, count, then rate; both numbers are int32_t, so swapping them still compiles.
    void (*acceptWaveformOffline)(const OfflineStream*, int32_t, const float*, int32_t);
    void (*decodeOfflineStream)(const OfflineRecognizer*, const OfflineStream*);
    const OfflineRecognizerResult* (*getOfflineStreamResult)(const OfflineStream*);
    void (*destroyOfflineRecognizerResult)(const OfflineRecognizerResult*);

    const VoiceActivityDetector* (*createVoiceActivityDetector)(const VadModelConfig*, float);
    void (*destroyVoiceActivityDetector)(const VoiceActivityDetector*);
    void (*vadAcceptWaveform)(const VoiceActivityDetector*, const float*, int32_t);
    int32_t (*vadEmpty)(const VoiceActivityDetector*);
    // Returns a segment the caller must destroy, and leaves it in the queue until vadPop.
    const SpeechSegment* (*vadFront)(const VoiceActivityDetector*);
    void (*destroySpeechSegment)(const SpeechSegment*);
    void (*vadPop)(const VoiceActivityDetector*);
    void (*vadFlush)(const VoiceActivityDetector*);
    void (*vadReset)(const VoiceActivityDetector*);

    const OnlineSpeechDenoiser* (*createOnlineSpeechDenoiser)(const DenoiserModelConfig*);
    void (*destroyOnlineSpeechDenoiser)(const OnlineSpeechDenoiser*);
    const DenoisedAudio* (*denoiserRun)(const OnlineSpeechDenoiser*, const float*, int32_t,
                                        int32_t);
    const DenoisedAudio* (*denoiserFlush)(const OnlineSpeechDenoiser*);
    void (*destroyDenoisedAudio)(const DenoisedAudio*);

    const SpeakerEmbeddingExtractor* (*createSpeakerEmbeddingExtractor)(
        const SpeakerEmbeddingExtractorConfig*);
    void (*destroySpeakerEmbeddingExtractor)(const SpeakerEmbeddingExtractor*);
    int32_t (*speakerEmbeddingDim)(const SpeakerEmbeddingExtractor*);
    const OnlineStream* (*speakerCreateStream)(const SpeakerEmbeddingExtractor*);
    int32_t (*speakerIsReady)(const SpeakerEmbeddingExtractor*, const OnlineStream*);
    // The array carries no length; it holds speakerEmbeddingDim values and is released with
    // speakerDestroyEmbedding.
    const float* (*speakerComputeEmbedding)(const SpeakerEmbeddingExtractor*, const OnlineStream*);
    void (*speakerDestroyEmbedding)(const float*);
    void (*onlineStreamAcceptWaveform)(const OnlineStream*, int32_t, const float*, int32_t);
    void (*onlineStreamInputFinished)(const OnlineStream*);
    // Also releases the streams made by speakerCreateStream.
    void (*destroyOnlineStream)(const OnlineStream*);
};

}  // namespace tandiq::sherpa
