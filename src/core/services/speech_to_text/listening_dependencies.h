#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/services/speaker_id/match_sensitivity.h"

// The parts of the glossary, the listening settings and the cloud gate that
// transcription uses, as the small interfaces it is built against.
namespace tandiq {

struct ListeningSettings {
    bool denoise = true;
    bool cloud = false;
    MatchSensitivity sensitivity = MatchSensitivity::medium;
    bool cloudNoticeSeen = false;
};

class ListeningSettingsStore {
public:
    virtual ~ListeningSettingsStore() = default;
    virtual QCoro::Task<ListeningSettings> read() = 0;
};

class GlossaryService {
public:
    virtual ~GlossaryService() = default;
    virtual QCoro::Task<QStringList> terms() = 0;
};

// Sends speech to the cloud transcription; none when the gate is closed or
// the request failed. Never fails itself.
class CloudGate {
public:
    virtual ~CloudGate() = default;
    virtual QCoro::Task<std::optional<QString>> transcribe(std::vector<float> samples,
                                                           QString prompt) = 0;
};

// A new gate for each stream (its back-off is the stream's own).
using CloudGateFactory = std::function<std::shared_ptr<CloudGate>()>;

// Puts glossary terms into their canonical spelling in a recognised text.
using TermCorrector = std::function<QString(const QString& text, const QStringList& terms)>;

}  // namespace tandiq
