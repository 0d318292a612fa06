#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/GlobalUIObservation.h"
#include "engine/GlobalUIObservationReader.h"
#include "engine/Published.h"
#include "platform/accessibility/DesktopPermissions.h"
#include "platform/settings/SettingsOpener.h"
#include "platform/time/EventLoop.h"
#include "platform/time/SerialQueue.h"
#include "platform/time/Timer.h"

namespace qivra {

// What the pointer rests on in any application, polled while started, with
// whether accessibility is granted (the AT-SPI bus answers) and screen
// recording (an X display answers: X11 lets every client read the screen).
// One per process, made by the program and handed to whoever shows or
// speaks the observation.
//
// Threads: every operation and published value belongs to the main thread.
// The reads run on one worker of the loop, one poll at a time; a tick or a
// refresh while a poll is under way is skipped (unless the refresh waits for
// its outcome), and each poll's outcome is published on the main thread.
class GlobalUIObservationCenter {
public:
    struct Seams {
        platform::Accessibility& accessibility;
        platform::DesktopPermissions& desktop;
        const platform::Workspace& workspace;
        const platform::WindowServer& windows;
        const platform::PointerSynth& pointer;
        platform::EventLoop& loop;
        const platform::MonotonicClock& monotonic;
        DebugLog& debugLog;
        // Opens the desktop's accessibility and screen settings; none: the
        // debug log says that no settings page can be shown.
        platform::SettingsOpener* settings = nullptr;
    };
    static constexpr double sharedPollingInterval = 0.65;
    static constexpr const char* accessibilityPane = "Privacy_Accessibility";
    static constexpr const char* screenRecordingPane = "Privacy_ScreenCapture";

    explicit GlobalUIObservationCenter(Seams seams, double pollingInterval = sharedPollingInterval);
    // Stops, and waits for a poll under way.
    ~GlobalUIObservationCenter();
    GlobalUIObservationCenter(const GlobalUIObservationCenter&) = delete;
    GlobalUIObservationCenter& operator=(const GlobalUIObservationCenter&) = delete;

    // Every poll assigns all three values, changed or not. The permission
    // flags start false and take their state with the first poll.
    Signal<> objectWillChange;
    Published<std::optional<GlobalUIObservation>> observation{objectWillChange};
    Published<bool> accessibilityGranted{objectWillChange, false};
    Published<bool> screenRecordingGranted{objectWillChange, false};
    Published<bool> isMonitoring{objectWillChange, false};

    double pollingInterval() const { return pollingInterval_; }
    // Polls now, then every interval until `stop`; a second start polls and
    // keeps the timer. The guide overlay's way: it shows while it is on.
    void start();
    // Polls now, then every interval until `span` after the latest such
    // call, when the polling ends by itself unless `start` holds it. For
    // callers that need a fresh observation now and for the questions that
    // may follow (the coach), but nothing once the user has moved on.
    void keepPollingFor(platform::Duration span);
    // Polls once, unless a poll is under way. With `then`, which runs once
    // the outcome of a poll begun after this call is published: a poll under
    // way may have read the pointer before it moved, so one more follows it.
    void refresh(std::function<void()> then = {});
    // Ends the polling, whoever asked for it; the last values stay.
    void stop();
    // Not granted: asks the desktop to switch the accessibility bus on (once
    // per run) and opens the accessibility settings (on every call); then
    // polls.
    void requestAccessibilityPermission();
    // Not granted: the first call only polls again (X11 has nothing to ask);
    // later calls open the screen settings first.
    void requestScreenRecordingPermission();
    void openAccessibilitySettings();
    void openScreenRecordingSettings();

    // Polls whose outcome was published.
    int pollsCompleted() const { return pollsCompleted_; }

private:
    struct Poll {
        bool accessibility = false;
        bool screenRecording = false;
        std::optional<GlobalUIObservation> observation;
    };
    // The worker's part: trust, screen, and the element when trusted.
    Poll takePoll();
    void publish(Poll poll);
    void openPane(const char* anchor);
    void startPolling();
    // Runs `work` on the worker, then `then` with its result on the main
    // thread unless the centre is gone by then.
    template <class Work, class Then>
    void onWorker(Work work, Then then);

    Seams s_;
    double pollingInterval_;
    GlobalUIObservationReader reader_;
    platform::Timer timer_;
    // Ends a `keepPollingFor` span.
    platform::Timer spanEnd_;
    bool started_ = false;
    bool pollUnderWay_ = false;
    // Waiting for the next poll to begin, and whether one must follow the
    // poll under way.
    std::vector<std::function<void()>> waitingForNextPoll_;
    bool pollAgain_ = false;
    bool hasPromptedAccessibilityThisSession_ = false;
    bool hasRequestedScreenRecordingThisSession_ = false;
    int pollsCompleted_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::SerialQueue worker_;  // last: its tasks use the members above
};

}  // namespace qivra
