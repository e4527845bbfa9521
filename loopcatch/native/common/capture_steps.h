#pragma once

#include <string_view>

namespace loopcatch::steps {

// The steps of opening a capture stream, in order, as failure texts name them.
// Both platforms report their failures under these names, so the channel's
// "start_failed" messages read the same everywhere.
inline constexpr std::string_view kJoinApartment = "CoInitializeEx";
inline constexpr std::string_view kCreateEnumerator = "MMDeviceEnumerator";
inline constexpr std::string_view kDefaultEndpoint = "GetDefaultAudioEndpoint";
inline constexpr std::string_view kActivateClient = "Activate IAudioClient";
inline constexpr std::string_view kInitializeClient = "IAudioClient::Initialize";
inline constexpr std::string_view kCaptureService = "GetService IAudioCaptureClient";
inline constexpr std::string_view kStartClient = "IAudioClient::Start";

// Not a device step: the system refused the capture thread itself.
inline constexpr std::string_view kCreateThread = "CreateThread";
// Not device API steps: making or opening the device threw on the capture
// thread, which turns the exception into the start's failure text.
inline constexpr std::string_view kCreateDevice = "CreateCaptureDevice";
inline constexpr std::string_view kOpenDevice = "OpenCaptureDevice";
// A running device that threw; nobody is waiting for these, so they are only
// written to the error output.
inline constexpr std::string_view kDrainDevice = "DrainCaptureDevice";
inline constexpr std::string_view kStopDevice = "StopCaptureDevice";

// The steps of "speak".
inline constexpr std::string_view kCreateVoice = "SpVoice";
inline constexpr std::string_view kSpeak = "ISpVoice::Speak";

}  // namespace loopcatch::steps
