#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GlobalUIObservation.h"

namespace qivra {
class GlobalUIObservationCenter;
}

namespace qivra::app {

// What the live guide reads of the observation of the element under the
// pointer: the overlay, the narrator and the explain hotkey share one.
// Main thread only.
class GuideObservationSource {
public:
    virtual ~GuideObservationSource() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Polls now; `then` runs on the main thread once a poll's outcome is
    // published, so what it reads describes the pointer's element now.
    virtual void refresh(std::function<void()> then) = 0;
    virtual void requestAccessibilityPermission() = 0;
    virtual bool accessibilityGranted() const = 0;
    virtual bool screenRecordingGranted() const = 0;
    virtual std::optional<GlobalUIObservation> observation() const = 0;
    // Calls `changed` after each published poll; one listener.
    virtual void onChange(std::function<void()> changed) = 0;
};

// The source over the process's observation centre.
class CentreGuideObservation final : public GuideObservationSource {
public:
    explicit CentreGuideObservation(GlobalUIObservationCenter& centre);
    ~CentreGuideObservation() override;
    void start() override;
    void stop() override;
    void refresh(std::function<void()> then) override;
    void requestAccessibilityPermission() override;
    bool accessibilityGranted() const override;
    bool screenRecordingGranted() const override;
    std::optional<GlobalUIObservation> observation() const override;
    void onChange(std::function<void()> changed) override;

private:
    GlobalUIObservationCenter& centre_;
    std::uint64_t subscription_ = 0;
    std::function<void()> changed_;
};

// Speaks the guide's texts (the speech manager's guide narration).
struct GuideVoice {
    std::function<void(const std::string&)> speak;
    std::function<void()> stop;
};

}  // namespace qivra::app
