#pragma once

#include "core/services/audio/loopcatch_service.h"
#include "core/services/audio/mic_capture_service.h"
#include "loopcatch/client/loopcatch.h"

namespace tandiq {

// The computer's sound output, through the plug-in's "loopback" source.
class WindowsLoopcatchService final : public LoopcatchService {
public:
    explicit WindowsLoopcatchService(loopcatch::Loopcatch client) : client_(std::move(client)) {}
    Stream<PcmChunk> capture() override {
        return client_.stream(loopcatch::Loopcatch::kLoopbackSource);
    }

private:
    loopcatch::Loopcatch client_;
};

// The microphone, through the plug-in's "mic" source.
class PluginMicCaptureService final : public MicCaptureService {
public:
    explicit PluginMicCaptureService(loopcatch::Loopcatch client) : client_(std::move(client)) {}
    Stream<PcmChunk> capture() override { return client_.stream(loopcatch::Loopcatch::kMicSource); }

private:
    loopcatch::Loopcatch client_;
};

}  // namespace tandiq
