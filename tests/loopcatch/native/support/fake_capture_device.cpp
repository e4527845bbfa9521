/*
 * Plays scripted capture devices and records what is done to them. A test sets results on a
 * FakeDeviceScript and passes its environment() to the code that captures; the devices made there
 * take the script's mutex to count calls and look up their results. They share ownership of the
 * script, so its records can still be read after the devices are gone.
 */
#include "fake_capture_device.h"

namespace loopcatch::testing {

void FakeDeviceScript::setOpenFailure(std::string failure) {
    const std::lock_guard lock(mutex_);
    openFailure_ = std::move(failure);
}

void FakeDeviceScript::setOpenThrow(std::exception_ptr error) {
    const std::lock_guard lock(mutex_);
    openThrow_ = std::move(error);
}

void FakeDeviceScript::setDrain(std::function<bool(PacketSink&)> drain) {
    const std::lock_guard lock(mutex_);
    drain_ = std::move(drain);
}

int FakeDeviceScript::created() const {
    const std::lock_guard lock(mutex_);
    return created_;
}

int FakeDeviceScript::opened() const {
    const std::lock_guard lock(mutex_);
    return opened_;
}

int FakeDeviceScript::stopped() const {
    const std::lock_guard lock(mutex_);
    return stopped_;
}

int FakeDeviceScript::destroyed() const {
    const std::lock_guard lock(mutex_);
    return destroyed_;
}

std::vector<CaptureSource> FakeDeviceScript::sources() const {
    const std::lock_guard lock(mutex_);
    return sources_;
}

std::vector<CaptureSource> FakeDeviceScript::destroyedSources() const {
    const std::lock_guard lock(mutex_);
    return destroyedSources_;
}

bool FakeDeviceScript::destroyedOnCreatingThread() const {
    const std::lock_guard lock(mutex_);
    // Also true while no device has been destroyed.
    return !threadMismatch_;
}

CaptureEnvironment FakeDeviceScript::environment(std::shared_ptr<CaptureClock> clock) {
    CaptureEnvironment environment;
    // shared_from_this() needs a script already owned by a shared_ptr, else it throws
    // std::bad_weak_ptr. The captured pointer keeps the script alive as long as the factory.
    environment.create_device = [script = shared_from_this()](CaptureSource source) {
        return std::make_unique<FakeCaptureDevice>(script, source);
    };
    environment.clock = std::move(clock);
    return environment;
}

FakeCaptureDevice::FakeCaptureDevice(std::shared_ptr<FakeDeviceScript> script, CaptureSource source)
    : script_(std::move(script)), source_(source) {
    const std::lock_guard lock(script_->mutex_);
    ++script_->created_;
    script_->sources_.push_back(source);
}

FakeCaptureDevice::~FakeCaptureDevice() {
    const std::lock_guard lock(script_->mutex_);
    ++script_->destroyed_;
    script_->destroyedSources_.push_back(source_);
    // creatingThread_ is filled by its member initializer, so it names the thread that ran the
    // constructor. One mismatch sticks for the life of the script.
    if (std::this_thread::get_id() != creatingThread_) {
        script_->threadMismatch_ = true;
    }
}

std::string FakeCaptureDevice::Open() {
    const std::lock_guard lock(script_->mutex_);
    // Counted before the outcome is known, so opened() includes opens that fail or throw. A
    // scripted exception wins over a failure text.
    ++script_->opened_;
    if (script_->openThrow_) {
        std::rethrow_exception(script_->openThrow_);
    }
    return script_->openFailure_;
}

bool FakeCaptureDevice::Drain(PacketSink& sink) {
    // The function is copied under the lock and run outside it. The mutex is not recursive, so a
    // drain function that used the script's accessors would otherwise deadlock.
    std::function<bool(PacketSink&)> drain;
    {
        const std::lock_guard lock(script_->mutex_);
        drain = script_->drain_;
    }
    return drain ? drain(sink) : false;
}

void FakeCaptureDevice::Stop() {
    const std::lock_guard lock(script_->mutex_);
    ++script_->stopped_;
}

std::vector<std::uint8_t> countingSamples(std::uint32_t first, std::size_t count) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The cast wraps at 65536: first 65535 with count 2 gives the samples 65535 and 0, as
        // bytes FF FF 00 00.
        const auto sample = static_cast<std::uint16_t>(first + i);
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    return bytes;
}

}  // namespace loopcatch::testing
