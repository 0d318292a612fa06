#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/SoundPlayer.h"

namespace qivra::platform {

// Records the names of the sounds played instead of playing them. Files are
// decoded for real, so a file that is no sound cannot be loaded.
class SimSoundPlayer final : public SoundPlayer {
public:
    SeamStatus status() const override;
    // False, recording nothing, once made unavailable.
    bool play(std::string_view name) override;
    SoundFileOutcome playFile(const std::string& path) override;

    // The names played and the paths of the files played, in order.
    std::vector<std::string> played() const;
    // Test driver: from now on only these names are sounds (every name is
    // until this is called).
    void setKnownNames(std::set<std::string> names);
    void clear();
    // Test driver: from now on no sound device is there, for `reason`.
    void makeUnavailable(std::string reason);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> played_;
    std::optional<std::string> unavailable_;
    std::optional<std::set<std::string>> knownNames_;
};

}  // namespace qivra::platform
