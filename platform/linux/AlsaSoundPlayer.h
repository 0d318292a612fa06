#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/BoundedDeviceCalls.h"
#include "platform/sound/PcmSample.h"
#include "platform/sound/SoundPlayer.h"

namespace qivra::platform {

// Plays the product's bundled sounds and sound files through ALSA, and the
// desktop sound theme's sounds ("bell", "complete"…) through libcanberra.
// Each ALSA sound plays on a thread of its own, so play() returns as soon as
// the device has accepted it; the player waits for sounds still playing
// when it goes. Reaching the device waits on the sound server behind it
// (ALSA's PulseAudio plugin gives up on one that does not answer only after
// 30 s), so opening it and libcanberra's calls are bounded by `answerTime`:
// a server that does not answer by then makes the sound fail, and sounds
// fail at once until that call has returned.
class AlsaSoundPlayer final : public SoundPlayer {
public:
    static constexpr std::chrono::milliseconds defaultAnswerTime{5000};

    explicit AlsaSoundPlayer(std::string device = "default",
                             std::chrono::milliseconds answerTime = defaultAnswerTime);
    ~AlsaSoundPlayer() override;
    AlsaSoundPlayer(const AlsaSoundPlayer&) = delete;
    AlsaSoundPlayer& operator=(const AlsaSoundPlayer&) = delete;

    // Whether the device opens now.
    SeamStatus status() const override;
    // False for a name the product has no sound for, or when the device
    // does not take the sound.
    bool play(std::string_view name) override;
    SoundFileOutcome playFile(const std::string& path) override;

    // The bundled sound of `name`, decoded.
    static std::optional<PcmSample> bundledSample(std::string_view name);

private:
    struct Playing {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };

    bool playSample(PcmSample sample);
    bool playThemeSound(std::string_view name);

    const std::string device_;
    mutable BoundedDeviceCalls deviceCalls_;
    std::mutex mutex_;
    std::vector<Playing> playing_;
};

}  // namespace qivra::platform
