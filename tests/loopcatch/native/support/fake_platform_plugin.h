#pragma once

#include <memory>

#include "channel_client.h"
#include "engine/channel/plugin_registrar.h"
#include "fake_capture_device.h"
#include "fake_speech_voice.h"
#include "stepped_capture_clock.h"
#include "tests/engine/channel/in_memory_messenger.h"

namespace loopcatch::testing {

// The plug-in registered in this process over fake capture devices, a fake
// voice and a clock the test steps, with the application's side of its
// channel. Destroying it releases the clock first, so that the capture
// threads can leave their sleep and the plug-in can stop them.
class FakePlatformPlugin {
public:
    FakePlatformPlugin();
    ~FakePlatformPlugin();
    FakePlatformPlugin(const FakePlatformPlugin&) = delete;
    FakePlatformPlugin& operator=(const FakePlatformPlugin&) = delete;

    std::shared_ptr<SteppedCaptureClock> clock = std::make_shared<SteppedCaptureClock>();
    std::shared_ptr<FakeDeviceScript> devices = std::make_shared<FakeDeviceScript>();
    std::shared_ptr<FakeVoiceScript> voices = std::make_shared<FakeVoiceScript>();
    tandiq::channel::testing::InMemoryMessenger messenger;
    // Resetting it destroys the plug-in as the engine does.
    std::unique_ptr<tandiq::channel::PluginRegistrar> registrar;
    ChannelClient client{messenger};
};

}  // namespace loopcatch::testing
