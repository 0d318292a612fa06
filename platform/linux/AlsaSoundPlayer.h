#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/PcmSample.h"
#include "platform/sound/SoundPlayer.h"

namespace qivra::platform {

// Plays the product's bundled sounds and sound files through ALSA, and the
// desktop sound theme's sounds ("bell", "complete"…) through libcanberra.
// Each ALSA sound plays on a thread of its own, so play() returns as soon as
// the device has accepted it; the player waits for sounds still playing
// when it goes.
class AlsaSoundPlayer final : public SoundPlayer {
public:
    explicit AlsaSoundPlayer(std::string device = "default");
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
    // The libcanberra context, made on the first theme sound.
    struct Canberra;
    std::unique_ptr<Canberra> canberra_;
    std::mutex mutex_;
    std::vector<Playing> playing_;
};

}  // namespace qivra::platform
