#include "platform/sim/SimAudio.h"

#include <algorithm>
#include <chrono>

namespace qivra::platform {

class SimAudioOutput::Playback final : public AudioPlayback {
public:
    Playback(SimAudioOutput& owner, AudioFormat format, std::stop_token stop)
        : owner_(owner), format_(format), stop_(std::move(stop)) {}

    std::optional<std::string> write(PcmSamples samples) override {
        if (stop_.stop_requested()) return "Playback stopped.";
        {
            std::lock_guard lock(owner_.mutex_);
            owner_.played_.insert(owner_.played_.end(), samples.begin(), samples.end());
        }
        const double seconds = double(samples.size()) / format_.channels / format_.sampleRate;
        if (!owner_.sleeper_.sleepFor(
                std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)),
                stop_))
            return "Playback stopped.";
        return std::nullopt;
    }
    std::optional<std::string> drain() override {
        if (stop_.stop_requested()) return "Playback stopped.";
        return std::nullopt;
    }

private:
    SimAudioOutput& owner_;
    AudioFormat format_;
    std::stop_token stop_;
};

SeamStatus SimAudioOutput::status() const {
    std::lock_guard lock(mutex_);
    if (unavailable_) return {false, false, *unavailable_};
    return {true, true, {}};
}

std::variant<std::unique_ptr<AudioPlayback>, std::string> SimAudioOutput::openPlayback(
    const AudioFormat& format, std::stop_token stop) {
    std::lock_guard lock(mutex_);
    if (unavailable_) return *unavailable_;
    lastFormat_ = format;
    ++playbacks_;
    return std::make_unique<Playback>(*this, format, std::move(stop));
}

std::vector<std::int16_t> SimAudioOutput::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::optional<AudioFormat> SimAudioOutput::lastFormat() const {
    std::lock_guard lock(mutex_);
    return lastFormat_;
}

int SimAudioOutput::playbacks() const {
    std::lock_guard lock(mutex_);
    return playbacks_;
}

void SimAudioOutput::makeUnavailable(std::string reason) {
    std::lock_guard lock(mutex_);
    unavailable_ = std::move(reason);
}

class SimAudioInput::Capture final : public AudioCapture {
public:
    Capture(SimAudioInput& owner, std::stop_token stop) : owner_(owner), stop_(std::move(stop)) {}
    AudioFormat format() const override { return owner_.format_; }
    std::variant<std::vector<float>, std::string> read() override {
        if (stop_.stop_requested()) return std::string("Recording stopped.");
        const std::size_t size = std::size_t(framesPerBuffer) * owner_.format_.channels;
        std::unique_lock lock(owner_.mutex_);
        if (owner_.queued_.empty()) {
            Sleeper* clock = owner_.openClock_;
            if (!clock) return std::string("The recording ended.");
            lock.unlock();
            const auto duration = seconds(double(framesPerBuffer) / owner_.format_.sampleRate);
            if (!clock->sleepFor(duration, stop_)) return std::string("Recording stopped.");
            return std::vector<float>(size, 0.0f);
        }
        const std::size_t taken = std::min(size, owner_.queued_.size());
        std::vector<float> buffer(owner_.queued_.begin(), owner_.queued_.begin() + taken);
        buffer.resize(size, 0.0f);
        owner_.queued_.erase(owner_.queued_.begin(), owner_.queued_.begin() + taken);
        return buffer;
    }

private:
    SimAudioInput& owner_;
    std::stop_token stop_;
};

SeamStatus SimAudioInput::status() const {
    std::lock_guard lock(mutex_);
    if (unavailable_) return {false, false, *unavailable_};
    return {true, true, {}};
}

std::variant<std::unique_ptr<AudioCapture>, std::string> SimAudioInput::openCapture(
    std::stop_token stop) {
    {
        std::lock_guard lock(mutex_);
        if (unavailable_) return *unavailable_;
    }
    return std::make_unique<Capture>(*this, std::move(stop));
}

void SimAudioInput::queue(std::vector<float> interleaved) {
    std::lock_guard lock(mutex_);
    queued_.insert(queued_.end(), interleaved.begin(), interleaved.end());
}

void SimAudioInput::stayOpen(Sleeper& clock) {
    std::lock_guard lock(mutex_);
    openClock_ = &clock;
}

void SimAudioInput::makeUnavailable(std::string reason) {
    std::lock_guard lock(mutex_);
    unavailable_ = std::move(reason);
}

SeamStatus SimAudioDevices::status() const {
    std::lock_guard lock(mutex_);
    if (listingFailure_) return {false, false, *listingFailure_};
    return {true, true, {}};
}

std::variant<AudioDeviceList, std::string> SimAudioDevices::list() {
    std::lock_guard lock(mutex_);
    if (listingFailure_) return *listingFailure_;
    return list_;
}

std::optional<std::string> SimAudioDevices::change(std::uint32_t id, bool input) {
    std::lock_guard lock(mutex_);
    if (refusal_) return refusal_;
    const auto found = std::find_if(list_.devices.begin(), list_.devices.end(), [&](const auto& d) {
        return d.id == id && (input ? d.inputChannels : d.outputChannels) > 0;
    });
    if (found == list_.devices.end()) return "No such device.";
    (input ? list_.defaultInput : list_.defaultOutput) = id;
    return std::nullopt;
}

std::optional<std::string> SimAudioDevices::setDefaultInput(std::uint32_t id) {
    return change(id, true);
}

std::optional<std::string> SimAudioDevices::setDefaultOutput(std::uint32_t id) {
    return change(id, false);
}

void SimAudioDevices::setList(AudioDeviceList list) {
    std::lock_guard lock(mutex_);
    list_ = std::move(list);
}

void SimAudioDevices::failListing(std::optional<std::string> reason) {
    std::lock_guard lock(mutex_);
    listingFailure_ = std::move(reason);
}

void SimAudioDevices::refuseChanges(std::optional<std::string> reason) {
    std::lock_guard lock(mutex_);
    refusal_ = std::move(reason);
}

}  // namespace qivra::platform
