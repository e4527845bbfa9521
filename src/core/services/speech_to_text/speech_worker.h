#pragma once

#include "core/services/speech_to_text/speech_worker_messages.h"

namespace tandiq {

// Runs one transcription stream until "stop" or an error: builds the
// detector, recogniser, optional denoiser and optional speaker embedder, sends
// Ready with its request port, then handles requests. Blocks the calling
// thread; every native object lives and dies on it.
// `port` is the worker's own request port, sent back with Ready.
void runSpeechWorker(SpeechJob job, SpeechRequestPort port, SpeechReplyPort reply);

// runSpeechWorker on a thread of its own; returns at once.
void startSpeechWorker(SpeechJob job, SpeechReplyPort reply);

}  // namespace tandiq
