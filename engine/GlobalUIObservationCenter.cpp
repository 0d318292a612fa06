#include "engine/GlobalUIObservationCenter.h"

#include <utility>

namespace qivra {

GlobalUIObservationCenter::GlobalUIObservationCenter(Seams seams, double pollingInterval)
    : s_(seams),
      pollingInterval_(pollingInterval),
      reader_({seams.accessibility, seams.workspace, seams.windows, seams.pointer, seams.loop,
               seams.monotonic}),
      timer_(seams.loop),
      spanEnd_(seams.loop),
      worker_(seams.loop) {}

GlobalUIObservationCenter::~GlobalUIObservationCenter() {
    timer_.cancel();
    spanEnd_.cancel();
    alive_.reset();
    worker_.waitUntilIdle();
}

template <class Work, class Then>
void GlobalUIObservationCenter::onWorker(Work work, Then then) {
    worker_.async([this, work = std::move(work), then = std::move(then),
                   alive = std::weak_ptr<int>(alive_)]() mutable {
        auto result = work();
        s_.loop.post([then = std::move(then), result = std::move(result),
                      alive = std::move(alive)]() mutable {
            if (alive.lock()) then(std::move(result));
        });
    });
}

void GlobalUIObservationCenter::start() {
    started_ = true;
    startPolling();
}

void GlobalUIObservationCenter::keepPollingFor(platform::Duration span) {
    startPolling();
    spanEnd_.startOneShot(span, [this] {
        if (started_) return;
        timer_.cancel();
        isMonitoring.set(false);
    });
}

void GlobalUIObservationCenter::startPolling() {
    refresh();
    isMonitoring.set(true);
    if (!timer_.isActive())
        timer_.startRepeating(platform::seconds(pollingInterval_), [this] { refresh(); });
}

void GlobalUIObservationCenter::stop() {
    started_ = false;
    spanEnd_.cancel();
    timer_.cancel();
    isMonitoring.set(false);
}

void GlobalUIObservationCenter::refresh(std::function<void()> then) {
    if (then) waitingForNextPoll_.push_back(std::move(then));
    if (pollUnderWay_) {
        pollAgain_ = pollAgain_ || !waitingForNextPoll_.empty();
        return;
    }
    pollUnderWay_ = true;
    onWorker([this] { return takePoll(); },
             [this, waiting = std::exchange(waitingForNextPoll_, {})](Poll poll) {
                 publish(std::move(poll));
                 for (const auto& then : waiting)
                     then();
             });
}

GlobalUIObservationCenter::Poll GlobalUIObservationCenter::takePoll() {
    Poll poll;
    poll.accessibility = s_.accessibility.isTrusted();
    poll.screenRecording = s_.desktop.canCaptureScreen();
    if (poll.accessibility) poll.observation = reader_.observeCurrentElement();
    return poll;
}

void GlobalUIObservationCenter::publish(Poll poll) {
    pollUnderWay_ = false;
    ++pollsCompleted_;
    accessibilityGranted.set(poll.accessibility);
    screenRecordingGranted.set(poll.screenRecording);
    observation.set(std::move(poll.observation));
    if (std::exchange(pollAgain_, false)) refresh();
}

void GlobalUIObservationCenter::requestAccessibilityPermission() {
    onWorker(
        [this] { return s_.accessibility.isTrusted(); },
        [this](bool trusted) {
            if (!trusted) {
                if (!hasPromptedAccessibilityThisSession_) {
                    hasPromptedAccessibilityThisSession_ = true;
                    worker_.async([this] {
                        // The seam's own request first; then the desktop's switch
                        // for assistive technologies, Linux's way of granting it.
                        const auto asked = s_.accessibility.requestPermission();
                        if (asked.usable()) return;
                        s_.debugLog.write("requestAccessibilityPermission: still not allowed — " +
                                          asked.message);
                        s_.desktop.enableAccessibilityBus();
                    });
                }
                openAccessibilitySettings();
            }
            refresh();
        });
}

void GlobalUIObservationCenter::requestScreenRecordingPermission() {
    onWorker([this] { return s_.desktop.canCaptureScreen(); },
             [this](bool granted) {
                 if (!granted) {
                     if (hasRequestedScreenRecordingThisSession_) openScreenRecordingSettings();
                     hasRequestedScreenRecordingThisSession_ = true;
                 }
                 refresh();
             });
}

void GlobalUIObservationCenter::openAccessibilitySettings() {
    openPane(accessibilityPane);
}

void GlobalUIObservationCenter::openScreenRecordingSettings() {
    openPane(screenRecordingPane);
}

void GlobalUIObservationCenter::openPane(const char* anchor) {
    const auto refused = s_.settings ? s_.settings->openPane(anchor)
                                     : std::optional<std::string>("No settings program is known.");
    if (refused)
        s_.debugLog.write(std::string("Could not open the settings for ") + anchor + ": " +
                          *refused);
}

}  // namespace qivra
