#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/SoundPlayer.h"

namespace qivra::platform {

// Records the names of the sounds played instead of playing them.
class SimSoundPlayer final : public SoundPlayer {
public:
    SeamStatus status() const override { return {true, true, {}}; }
    bool play(std::string_view name) override;

    std::vector<std::string> played() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> played_;
};

}  // namespace qivra::platform
