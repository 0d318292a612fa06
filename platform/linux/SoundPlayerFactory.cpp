#include "platform/linux/SoundPlayerFactory.h"

#include "platform/sim/SimSoundPlayer.h"

namespace qivra::platform {

namespace {

// Until the desktop player exists, sounds report that they cannot play.
class UnavailableSoundPlayer final : public SoundPlayer {
public:
    SeamStatus status() const override {
        return {false, false, "Sound playback is not available on this desktop."};
    }
    bool play(std::string_view) override { return false; }
};

}  // namespace

std::unique_ptr<SoundPlayer> makeSoundPlayer(Backend backend) {
    if (backend == Backend::Simulated) return std::make_unique<SimSoundPlayer>();
    return std::make_unique<UnavailableSoundPlayer>();
}

}  // namespace qivra::platform
