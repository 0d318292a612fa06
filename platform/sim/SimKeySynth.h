#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/keyboard/KeySynth.h"
#include "platform/time/Clock.h"

namespace qivra::platform {

// Records synthesized key events, with the time each was posted, instead of
// typing them. Tests can make sources or single events fail.
class SimKeySynth final : public KeySynth {
public:
    explicit SimKeySynth(const Clock& clock) : clock_(clock) {}

    struct Posted {
        SynthesizedKeyEvent event;
        TimePoint at;
    };

    SeamStatus status() const override;
    bool canCreateSource(KeySourceState state) override;
    PostResult post(const SynthesizedKeyEvent& event) override;

    // Drivers.
    // What status() reports; usable at first.
    void setStatus(SeamStatus status);
    void setSourceCreationFails(bool fails);
    // Events for which this answers true cannot be created, for `reason`.
    void failEventsWhen(std::function<bool(const SynthesizedKeyEvent&)> fails,
                        std::string reason = "The simulated desktop refused the event.");
    // Called with every posted event, on the posting thread, after it is
    // recorded: a simulated application answering the keys.
    void whenPosted(std::function<void(const SynthesizedKeyEvent&)> receiver);
    std::vector<Posted> posted() const;
    // The posted events alone, without their times.
    std::vector<SynthesizedKeyEvent> events() const;
    void clear();

private:
    const Clock& clock_;
    mutable std::mutex mutex_;
    SeamStatus status_{true, true, {}};
    bool sourceFails_ = false;
    std::function<bool(const SynthesizedKeyEvent&)> eventFails_;
    std::string failure_;
    std::function<void(const SynthesizedKeyEvent&)> receiver_;
    std::vector<Posted> posted_;
};

}  // namespace qivra::platform
