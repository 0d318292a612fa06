#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/SoundPlayer.h"

namespace qivra::platform {

// Records the names of the sounds played instead of playing them.
class SimSoundPlayer final : public SoundPlayer {
public:
    SeamStatus status() const override;
    // False, recording nothing, once made unavailable.
    bool play(std::string_view name) override;

    std::vector<std::string> played() const;
    void clear();
    // Test driver: from now on no sound device is there, for `reason`.
    void makeUnavailable(std::string reason);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> played_;
    std::optional<std::string> unavailable_;
};

}  // namespace qivra::platform
