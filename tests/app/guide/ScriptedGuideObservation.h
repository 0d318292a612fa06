#pragma once

#include <functional>
#include <optional>

#include "app/guide/GuideObservationSource.h"
#include "platform/time/MainQueue.h"

namespace qivra::testing {

// An observation whose answers a test sets; a refresh publishes on a later
// turn of the queue, as the centre's worker does.
class ScriptedGuideObservation final : public app::GuideObservationSource {
public:
    explicit ScriptedGuideObservation(platform::MainQueue& queue) : queue_(queue) {}

    void start() override { ++starts; }
    void stop() override { ++stops; }
    void refresh(std::function<void()> then) override {
        ++refreshes;
        queue_.post([this, then = std::move(then)] {
            then();
            if (changed_) changed_();
        });
    }
    void requestAccessibilityPermission() override { ++accessibilityRequests; }
    bool accessibilityGranted() const override { return accessibility; }
    bool screenRecordingGranted() const override { return screenRecording; }
    std::optional<GlobalUIObservation> observation() const override { return current; }
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }

    bool accessibility = true;
    bool screenRecording = true;
    std::optional<GlobalUIObservation> current;
    int starts = 0, stops = 0, refreshes = 0, accessibilityRequests = 0;

private:
    platform::MainQueue& queue_;
    std::function<void()> changed_;
};

// An element of a test application under the pointer.
inline GlobalUIObservation elementNamed(std::string title, std::string appName = "TextEdit") {
    GlobalUIObservation seen;
    seen.appName = std::move(appName);
    seen.role = "AXButton";
    seen.title = std::move(title);
    seen.pointerLocation = {100, 100};
    seen.frame = platform::ScreenRect{80, 90, 60, 24};
    return seen;
}

}  // namespace qivra::testing
