#pragma once

#include <memory>

#include <QString>

#include "core/async/shared_completion.h"
#include "core/async/stream.h"
#include "loopcatch/client/loopcatch.h"

namespace loopcatch {

// The polling loop behind Loopcatch::stream: one per stream.
class CapturePoller : public std::enable_shared_from_this<CapturePoller> {
public:
    static tandiq::Stream<tandiq::PcmChunk> open(Loopcatch client, QString source);

    CapturePoller(Loopcatch client, QString source);

private:
    tandiq::Stream<tandiq::PcmChunk> events();
    static QCoro::Task<> run(std::shared_ptr<CapturePoller> self);
    // Waits while the listener is paused; false once it has cancelled.
    QCoro::Task<bool> mayGoOn();
    void pause();
    void resume();
    QCoro::Task<> cancel();
    // Ends the stream, with `error` when there is one.
    void finish(std::exception_ptr error);

    Loopcatch client_;
    QString source_;
    tandiq::StreamController<tandiq::PcmChunk> controller_;
    bool cancelled_ = false;
    bool paused_ = false;
    tandiq::SharedCompletion resumed_;
    // Completes when the loop has ended, "stop" answered where one is due.
    tandiq::SharedCompletion ended_;
};

}  // namespace loopcatch
