#include "engine/HotkeyMatcher.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <utility>

#include "models/keys/HotkeyRecordingState.h"

namespace qivra {

namespace {

enum class Progress { none, prefix, complete };

// How far `typed` goes along `strokes`.
Progress progress(const std::vector<HotkeyStroke>& strokes, std::span<const HotkeyStroke> typed) {
    if (strokes.size() < typed.size()) return Progress::none;
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (!strokes[i].matches(typed[i].keycode, typed[i].modifiers)) return Progress::none;
    return strokes.size() == typed.size() ? Progress::complete : Progress::prefix;
}

std::string lowerHex(std::uint64_t value) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value, 16).ptr;
    return {digits, end};
}

}  // namespace

HotkeyMatcher::HotkeyMatcher(HotkeyManager& manager, platform::MainQueue& queue, DebugLog& debugLog,
                             const ContextHotkeyPolicy& policy, Host host)
    : manager_(manager),
      queue_(queue),
      debugLog_(debugLog),
      policy_(policy),
      host_(std::move(host)) {}

bool HotkeyMatcher::updateLaunchers(const std::vector<Launcher>& launchers) {
    if (launchers == indexedLaunchers_) return false;
    indexedLaunchers_ = launchers;
    index_ = HotkeyIndex(indexedLaunchers_);
    return true;
}

bool HotkeyMatcher::handleHotkey(std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp) {
    // The editor's recorder gets the key; nothing pending may fire behind it.
    if (HotkeyRecordingState::isRecording()) {
        reset();
        manager_.resetSequence();
        return false;
    }
    // Only strokes a hotkey uses: the tap sees every key of the session, and
    // the log must not become a record of what the user types.
    if (!isKeyUp && HotkeyIndex::matchedModifiers(modifiers) != 0 &&
        index_.intercepts(keycode, modifiers))
        debugLog_.write("handleHotkey: keycode=" + std::to_string(keycode) + " modifiers=0x" +
                        lowerHex(modifiers) + " isKeyUp=false");
    if (policy_.shouldBlockHotkey(keycode, modifiers)) return false;
    if (manager_.isSequenceTimedOut()) manager_.resetSequence();
    return isKeyUp ? handleHotkeyUp(keycode, modifiers) : handleHotkeyDown(keycode, modifiers);
}

bool HotkeyMatcher::handleHotkeyDown(std::int64_t keycode, std::uint64_t modifiers) {
    const HotkeyStroke stroke{keycode, modifiers};
    std::vector<HotkeyStroke> candidate = manager_.currentSequence();
    candidate.push_back(stroke);

    std::vector<EntityID> completed;
    bool extendsSequence = false;
    for (const auto& entry : index_.startingWith(candidate.front().keycode)) {
        if (!entry.isSequence()) continue;
        const Progress state = progress(entry.strokes, candidate);
        if (state == Progress::none || !host_.hasActiveTarget(entry.launcherID)) continue;
        if (entry.releaseOnly) {
            // The first release-only sequence decides; it fires at the key-up.
            if (state == Progress::complete) {
                manager_.resetSequence();
                for (const auto& typed : candidate)
                    manager_.appendSequenceStroke(typed);
            } else {
                manager_.appendSequenceStroke(stroke);
            }
            return true;
        }
        if (state == Progress::complete)
            completed.push_back(entry.launcherID);
        else
            extendsSequence = true;
    }
    if (!completed.empty()) {
        manager_.resetSequence();
        for (EntityID launcher : completed)
            host_.fireLauncher(launcher);
        return true;
    }
    if (extendsSequence) {
        manager_.appendSequenceStroke(stroke);
        return true;
    }
    if (candidate.size() > 1) {
        // A stroke that breaks the sequence may still start another one.
        manager_.resetSequence();
        return handleHotkeyDown(keycode, modifiers);
    }
    return matchSingleStroke(keycode, modifiers);
}

bool HotkeyMatcher::matchSingleStroke(std::int64_t keycode, std::uint64_t modifiers) {
    // Copies: firing must not depend on the index staying as it is.
    std::vector<HotkeyIndex::Entry> taps;
    std::vector<HotkeyIndex::Entry> holds;
    for (const auto& entry : index_.startingWith(keycode)) {
        if (entry.isSequence() || entry.releaseOnly ||
            !entry.strokes.front().matches(keycode, modifiers) ||
            !host_.hasActiveTarget(entry.launcherID))
            continue;
        (entry.isHold() ? holds : taps).push_back(entry);
    }
    if (taps.empty() && holds.empty()) {
        manager_.recordKeyPress(keycode);
        return false;
    }
    if (!holds.empty()) {
        if (!taps.empty()) {
            // The taps of a stroke shared with holds wait for the release.
            cancelHoldTimers();
            holdFiredLauncherIDs_.clear();
            deferredTapLauncherIDs_.clear();
            for (const auto& tap : taps)
                deferTap(tap.launcherID, keycode);
        }
        scheduleHolds(holds);
    } else {
        // With a modifier held, a tap fires at the release unless it repeats.
        const bool modified = HotkeyIndex::matchedModifiers(modifiers) != 0;
        for (const auto& tap : taps) {
            if (modified && !tap.repeatEnabled) {
                deferTap(tap.launcherID, keycode);
                continue;
            }
            host_.fireLauncher(tap.launcherID);
            if (tap.repeatEnabled) startRepeatTimer(tap.launcherID, tap.repeatDelay);
        }
    }
    manager_.recordKeyPress(keycode);
    return true;
}

void HotkeyMatcher::scheduleHolds(const std::vector<HotkeyIndex::Entry>& holds) {
    for (const auto& hold : holds) {
        auto timer = std::make_unique<platform::Timer>(queue_);
        timer->startOneShot(platform::seconds(*hold.holdDuration), [this, id = hold.launcherID] {
            holdFiredLauncherIDs_.insert(id);
            std::erase(deferredTapLauncherIDs_, id);
            host_.fireLauncher(id);
        });
        // Replacing the timer of an earlier press cancels it.
        holdTimers_[hold.launcherID] = std::move(timer);
    }
}

void HotkeyMatcher::deferTap(EntityID launcher, std::int64_t keycode) {
    if (std::find(deferredTapLauncherIDs_.begin(), deferredTapLauncherIDs_.end(), launcher) ==
        deferredTapLauncherIDs_.end())
        deferredTapLauncherIDs_.push_back(launcher);
    deferredTapSessionKey_ = keycode;
}

bool HotkeyMatcher::handleHotkeyUp(std::int64_t keycode, std::uint64_t modifiers) {
    cancelHoldTimers();
    const bool tapFired = fireDeferredTaps(keycode);
    holdFiredLauncherIDs_.clear();

    // Only the key code stops a repeat: the modifiers may be let go first.
    std::vector<EntityID> repeating;
    for (const auto& entry : index_.startingWith(keycode))
        if (entry.repeatEnabled) repeating.push_back(entry.launcherID);
    stopRepeatTimers(repeating);

    // Release-only launchers: a single stroke matches the released key, a
    // sequence the strokes typed so far.
    const std::vector<HotkeyStroke>& typed = manager_.currentSequence();
    std::vector<std::pair<std::size_t, EntityID>> selected;
    auto select = [&](std::int64_t firstKeycode) {
        for (const auto& entry : index_.startingWith(firstKeycode)) {
            if (!entry.releaseOnly) continue;
            const bool matches = entry.isSequence()
                                     ? progress(entry.strokes, typed) == Progress::complete
                                     : entry.strokes.front().matches(keycode, modifiers);
            if (matches && host_.hasActiveTarget(entry.launcherID))
                selected.emplace_back(entry.storePosition, entry.launcherID);
        }
    };
    select(keycode);
    if (!typed.empty() && typed.front().keycode != keycode) select(typed.front().keycode);
    if (selected.empty()) return tapFired;
    std::sort(selected.begin(), selected.end());
    manager_.resetSequence();
    for (const auto& [position, launcher] : selected)
        host_.fireLauncher(launcher);
    return true;
}

bool HotkeyMatcher::fireDeferredTaps(std::int64_t keycode) {
    if (deferredTapSessionKey_ != keycode) return false;
    const auto taps = std::exchange(deferredTapLauncherIDs_, {});
    deferredTapSessionKey_.reset();
    bool fired = false;
    for (EntityID launcher : taps) {
        if (holdFiredLauncherIDs_.contains(launcher)) continue;
        host_.fireLauncher(launcher);
        fired = true;
    }
    return fired;
}

void HotkeyMatcher::cancelHoldTimers() {
    holdTimers_.clear();
}

void HotkeyMatcher::stopRepeatTimers(const std::vector<EntityID>& launchers) {
    for (EntityID launcher : launchers)
        hotkeyRepeatTimers_.erase(launcher);
}

void HotkeyMatcher::startRepeatTimer(EntityID launcher, std::optional<float> repeatDelay) {
    hotkeyRepeatTimers_.erase(launcher);
    double interval = defaultRepeatInterval;
    if (repeatDelay) {
        if (*repeatDelay <= 0) return;
        interval = *repeatDelay;
    }
    auto timer = std::make_unique<platform::Timer>(queue_);
    timer->startRepeating(platform::seconds(interval),
                          [this, launcher] { host_.fireLauncher(launcher); });
    hotkeyRepeatTimers_[launcher] = std::move(timer);
}

void HotkeyMatcher::reset() {
    cancelHoldTimers();
    hotkeyRepeatTimers_.clear();
    holdFiredLauncherIDs_.clear();
    deferredTapLauncherIDs_.clear();
    deferredTapSessionKey_.reset();
}

}  // namespace qivra
