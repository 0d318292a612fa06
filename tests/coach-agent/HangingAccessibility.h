#pragma once

#include <atomic>
#include <chrono>
#include <stop_token>

#include "platform/accessibility/Accessibility.h"
#include "platform/time/Sleeper.h"

namespace qivra::testing {

// Another application's accessibility, or, while a switch is on, that
// application hung: each call waits out a one-second time-out on `sleeper`
// and gives nothing, as a backend's bounded call does. It can also hold the
// next look-up of the element under the pointer until released, catching a
// poll between reading the pointer and reading what lies under it.
class HangingAccessibility final : public platform::Accessibility {
public:
    static constexpr platform::Duration callTimeout = std::chrono::seconds(1);

    HangingAccessibility(platform::Accessibility& inner, platform::Sleeper& sleeper)
        : inner_(inner), sleeper_(sleeper) {}
    // Every call to the application.
    std::atomic<bool> hung = false;
    // Only attribute reads: the element was found, then its application hung.
    std::atomic<bool> readsHung = false;
    // Only the actions: the tree was read, then its application hung.
    std::atomic<bool> actionsHung = false;
    // The application's process stopped: it says so, and every call hangs.
    std::atomic<bool> stopped = false;
    // Calls that reached the application or waited for it.
    std::atomic<int> calls = 0;

    // Holds the next look-up of the element under the pointer; called on the
    // main thread while none is held.
    void holdNextLookup() {
        release_ = {};
        holdArmed_ = true;
    }
    // A held look-up waits for `release` (time stands still meanwhile unless
    // the test moves it past a day).
    bool holding() const { return holding_; }
    void release() { release_.request_stop(); }

    platform::SeamStatus status() const override { return inner_.status(); }
    platform::SeamStatus requestPermission() override { return inner_.requestPermission(); }
    std::optional<std::string> focusedWindowTitle(std::int32_t pid) override {
        if (wait()) return std::nullopt;
        return inner_.focusedWindowTitle(pid);
    }
    platform::AXElement applicationElement(std::int32_t pid) override {
        return inner_.applicationElement(pid);
    }
    platform::AXValue attribute(const platform::AXElement& element,
                                std::string_view name) override {
        if (wait() || waitIf(readsHung)) return {};
        return inner_.attribute(element, name);
    }
    platform::AXValue cachedAttribute(const platform::AXElement& element,
                                      std::string_view name) override {
        if (wait() || waitIf(readsHung)) return {};
        return inner_.cachedAttribute(element, name);
    }
    bool readAhead(const platform::AXElement& root, int maxElements, int maxDepth) override {
        if (wait()) return false;
        return inner_.readAhead(root, maxElements, maxDepth);
    }
    platform::AXStatus setAttribute(const platform::AXElement& element, std::string_view name,
                                    const platform::AXWritableValue& value) override {
        if (wait() || waitIf(actionsHung)) return platform::AXStatus::cannotComplete;
        return inner_.setAttribute(element, name, value);
    }
    platform::AXStatus performAction(const platform::AXElement& element,
                                     std::string_view action) override {
        if (wait() || waitIf(actionsHung)) return platform::AXStatus::cannotComplete;
        return inner_.performAction(element, action);
    }
    std::vector<std::string> actionNames(const platform::AXElement& element) override {
        if (wait() || waitIf(actionsHung)) return {};
        return inner_.actionNames(element);
    }
    platform::AXElement elementAtPoint(const platform::AXElement& application,
                                       platform::ScreenPoint point,
                                       const std::optional<platform::ScreenRect>& window) override {
        if (holdArmed_.exchange(false)) hold();
        if (wait()) return nullptr;
        return inner_.elementAtPoint(application, point, window);
    }
    std::int32_t pid(const platform::AXElement& element) override {
        if (wait()) return 0;
        return inner_.pid(element);
    }
    bool sameElement(const platform::AXElement& a, const platform::AXElement& b) override {
        return inner_.sameElement(a, b);
    }
    bool answers(std::int32_t pid) const override { return !stopped && inner_.answers(pid); }

private:
    bool waitIf(const std::atomic<bool>& hanging) {
        if (!hanging) return false;
        sleeper_.sleepFor(callTimeout);
        return true;
    }
    bool wait() {
        ++calls;
        return waitIf(hung) || waitIf(stopped);
    }
    void hold() {
        holding_ = true;
        sleeper_.sleepFor(std::chrono::hours(24), release_.get_token());
        holding_ = false;
    }

    platform::Accessibility& inner_;
    platform::Sleeper& sleeper_;
    std::atomic<bool> holdArmed_ = false;
    std::atomic<bool> holding_ = false;
    std::stop_source release_;
};

}  // namespace qivra::testing
