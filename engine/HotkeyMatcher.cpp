#include "engine/HotkeyMatcher.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <span>
#include <utility>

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

bool isHotkey(const Launcher& launcher) {
    return std::holds_alternative<HotkeyTrigger>(launcher.trigger);
}

std::string lowerHex(std::uint64_t value) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value, 16).ptr;
    return {digits, end};
}

}  // namespace

HotkeyMatcher::HotkeyMatcher(HotkeyManager& manager, platform::MainQueue& queue, DebugLog& debugLog,
                             const HotkeyRecordingState& recording, Host host)
    : manager_(manager),
      queue_(queue),
      debugLog_(debugLog),
      recording_(recording),
      host_(std::move(host)),
      alive_(std::make_shared<HotkeyMatcher*>(this)),
      index_(std::make_shared<const HotkeyIndex>()),
      published_(std::make_shared<const SwallowPolicy>(SwallowPolicy{index_, {}, {}})) {}

HotkeyMatcher::~HotkeyMatcher() {
    alive_.reset();
}

bool HotkeyMatcher::updateLaunchers(const RecordTable<Launcher>& launchers,
                                    const std::function<bool()>& targetsMayHaveChanged) {
    // An edit that changed no hotkey launcher where the two versions of the
    // list differ (blocks they share are skipped) changed none in all.
    const auto hotkeyFrom = [](const RecordTable<Launcher>& list, std::size_t from) {
        for (std::size_t i = from; i < list.size(); ++i)
            if (isHotkey(list[i])) return true;
        return false;
    };
    const std::size_t common = std::min(lookedAt_.size(), launchers.size());
    const bool mayHaveChanged =
        anyUnshared(lookedAt_, launchers,
                    [&](std::size_t i) {
                        const Launcher& was = std::as_const(lookedAt_)[i];
                        const Launcher& is = launchers[i];
                        return (isHotkey(was) || isHotkey(is)) && !(was == is);
                    }) ||
        hotkeyFrom(lookedAt_, common) || hotkeyFrom(launchers, common);
    lookedAt_ = launchers;

    // The hotkey launchers in store order, against those indexed; a
    // plain walk, as clang's ranges reject a filter view over this list.
    bool changed = false;
    if (mayHaveChanged) {
        auto indexed = indexedLaunchers_.begin();
        for (const auto& launcher : launchers) {
            if (!isHotkey(launcher)) continue;
            if (indexed == indexedLaunchers_.end() || !(*indexed == launcher)) {
                changed = true;
                break;
            }
            ++indexed;
        }
        changed = changed || indexed != indexedLaunchers_.end();
    }
    if (changed) {
        indexedLaunchers_.clear();
        std::ranges::copy_if(launchers, std::back_inserter(indexedLaunchers_), isHotkey);
        index_ = std::make_shared<const HotkeyIndex>(indexedLaunchers_);
        indexedIDs_.clear();
        for (const auto& launcher : indexedLaunchers_)
            indexedIDs_.push_back(launcher.id);
        std::ranges::sort(indexedIDs_);
    }
    // Without hotkeys no target matters: the edit is not looked at.
    const bool targetsMatter = !indexedLaunchers_.empty();
    if (changed || (targetsMatter && (!targetsMayHaveChanged || targetsMayHaveChanged())))
        publish();
    return changed;
}

bool HotkeyMatcher::indexes(EntityID launcher) const {
    return std::ranges::binary_search(indexedIDs_, launcher);
}

void HotkeyMatcher::setContextPolicy(ContextHotkeyPolicy policy) {
    contextPolicy_ = std::move(policy);
    publish();
}

void HotkeyMatcher::publish() {
    std::set<EntityID> withTarget;
    // Without hotkeys no target matters: the store is not walked.
    if (!indexedLaunchers_.empty()) {
        const std::set<EntityID> targets = host_.launchersWithActiveTarget();
        for (const auto& launcher : indexedLaunchers_)
            if (targets.contains(launcher.id)) withTarget.insert(launcher.id);
    }
    published_.store(std::make_shared<const SwallowPolicy>(
        SwallowPolicy{index_, std::move(withTarget), contextPolicy_}));
}

void HotkeyMatcher::onMain(std::function<void(HotkeyMatcher&)> work) {
    started_.push_back(std::move(work));
}

void HotkeyMatcher::postStarted() {
    if (started_.empty()) return;
    queue_.post(
        [alive = std::weak_ptr<HotkeyMatcher*>(alive_), work = std::exchange(started_, {})] {
            if (auto matcher = alive.lock())
                for (const auto& step : work)
                    step(**matcher);
        });
}

bool HotkeyMatcher::handleHotkey(std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp) {
    // The editor's recorder gets the key; nothing pending may fire behind it.
    if (recording_.isRecording()) {
        deferredTapLauncherIDs_.clear();
        deferredTapSessionKey_.reset();
        onMain([](HotkeyMatcher& matcher) { matcher.stopTimers(); });
        manager_.resetSequence();
        return false;
    }
    const auto policy = published_.load();
    // Only strokes a hotkey uses: the tap sees every key of the session, and
    // the log must not become a record of what the user types.
    if (!isKeyUp && HotkeyIndex::matchedModifiers(modifiers) != 0 &&
        policy->index->intercepts(keycode, modifiers))
        onMain([line = "handleHotkey: keycode=" + std::to_string(keycode) + " modifiers=0x" +
                       lowerHex(modifiers) + " isKeyUp=false"](HotkeyMatcher& matcher) {
            matcher.debugLog_.write(line);
        });
    if (policy->contexts.shouldBlockHotkey(keycode, modifiers)) return false;
    if (manager_.isSequenceTimedOut()) manager_.resetSequence();
    return isKeyUp ? handleHotkeyUp(*policy, keycode, modifiers)
                   : handleHotkeyDown(*policy, keycode, modifiers);
}

bool HotkeyMatcher::handleHotkeyDown(const SwallowPolicy& policy, std::int64_t keycode,
                                     std::uint64_t modifiers) {
    const HotkeyStroke stroke{keycode, modifiers};
    std::vector<HotkeyStroke> candidate = manager_.currentSequence();
    candidate.push_back(stroke);

    std::vector<EntityID> completed;
    bool extendsSequence = false;
    for (const auto& entry : policy.index->startingWith(candidate.front())) {
        if (!entry.isSequence()) continue;
        const Progress state = progress(entry.strokes, candidate);
        if (state == Progress::none || !policy.withTarget.contains(entry.launcherID)) continue;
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
        onMain([completed](HotkeyMatcher& matcher) { matcher.fire(completed); });
        return true;
    }
    if (extendsSequence) {
        manager_.appendSequenceStroke(stroke);
        return true;
    }
    if (candidate.size() > 1) {
        // A stroke that breaks the sequence may still start another one.
        manager_.resetSequence();
        return handleHotkeyDown(policy, keycode, modifiers);
    }
    return matchSingleStroke(policy, keycode, modifiers);
}

bool HotkeyMatcher::matchSingleStroke(const SwallowPolicy& policy, std::int64_t keycode,
                                      std::uint64_t modifiers) {
    // Copies: the timers must not depend on the policy staying as it is.
    std::vector<HotkeyIndex::Entry> taps;
    std::vector<HotkeyIndex::Entry> holds;
    for (const auto& entry : policy.index->startingWith({keycode, modifiers})) {
        if (entry.isSequence() || entry.releaseOnly ||
            !policy.withTarget.contains(entry.launcherID))
            continue;
        (entry.isHold() ? holds : taps).push_back(entry);
    }
    if (taps.empty() && holds.empty()) {
        manager_.recordKeyPress(keycode);
        return false;
    }
    if (!holds.empty()) {
        // The taps of a stroke shared with holds wait for the release.
        if (!taps.empty()) deferredTapLauncherIDs_.clear();
        for (const auto& tap : taps)
            deferTap(tap.launcherID, keycode);
        holdsMayRun_ = true;
        onMain([holds, cancel = !taps.empty(),
                generation = generation_.load()](HotkeyMatcher& matcher) {
            if (generation != matcher.generation_) return;
            if (cancel) matcher.cancelHoldTimers();
            matcher.scheduleHolds(holds);
        });
    } else {
        // With a modifier held, a tap fires at the release unless it repeats.
        const bool modified = HotkeyIndex::matchedModifiers(modifiers) != 0;
        std::vector<HotkeyIndex::Entry> now;
        for (const auto& tap : taps) {
            if (modified && !tap.repeatEnabled)
                deferTap(tap.launcherID, keycode);
            else
                now.push_back(tap);
        }
        if (!now.empty())
            onMain([now, generation = generation_.load()](HotkeyMatcher& matcher) {
                for (const auto& tap : now) {
                    matcher.host_.fireLauncher(tap.launcherID);
                    if (tap.repeatEnabled && generation == matcher.generation_)
                        matcher.startRepeatTimer(tap.launcherID, tap.repeatDelay);
                }
            });
    }
    manager_.recordKeyPress(keycode);
    return true;
}

void HotkeyMatcher::deferTap(EntityID launcher, std::int64_t keycode) {
    if (std::find(deferredTapLauncherIDs_.begin(), deferredTapLauncherIDs_.end(), launcher) ==
        deferredTapLauncherIDs_.end())
        deferredTapLauncherIDs_.push_back(launcher);
    deferredTapSessionKey_ = keycode;
}

bool HotkeyMatcher::handleHotkeyUp(const SwallowPolicy& policy, std::int64_t keycode,
                                   std::uint64_t modifiers) {
    // The taps deferred to this key's release fire now.
    std::vector<EntityID> taps;
    if (deferredTapSessionKey_ == keycode) {
        taps = std::exchange(deferredTapLauncherIDs_, {});
        deferredTapSessionKey_.reset();
    }
    // Only the key code stops a repeat: the modifiers may be let go first.
    const auto repeatingOn = policy.index->repeatingOn(keycode);
    std::vector<EntityID> repeating(repeatingOn.begin(), repeatingOn.end());

    // Release-only launchers: a single stroke matches the released key, a
    // sequence the strokes typed so far.
    const std::vector<HotkeyStroke>& typed = manager_.currentSequence();
    std::vector<std::pair<std::size_t, EntityID>> selected;
    auto select = [&](const HotkeyStroke& first, bool sequences) {
        for (const auto& entry : policy.index->startingWith(first)) {
            if (!entry.releaseOnly || entry.isSequence() != sequences ||
                (sequences && progress(entry.strokes, typed) != Progress::complete))
                continue;
            if (policy.withTarget.contains(entry.launcherID))
                selected.emplace_back(entry.storePosition, entry.launcherID);
        }
    };
    select({keycode, modifiers}, false);
    if (!typed.empty()) select(typed.front(), true);
    std::sort(selected.begin(), selected.end());
    std::vector<EntityID> released;
    for (const auto& entry : selected)
        released.push_back(entry.second);
    if (!released.empty()) manager_.resetSequence();

    // The release of a key no hotkey uses, with no hold about, starts
    // nothing: it must not wake the main thread (every keystroke of the
    // session comes here).
    if (taps.empty() && repeating.empty() && released.empty() && !holdsMayRun_) return false;
    holdsMayRun_ = false;  // the release ends them
    onMain([taps, repeating, released](HotkeyMatcher& matcher) {
        matcher.cancelHoldTimers();
        matcher.fire(taps);
        matcher.stopRepeatTimers(repeating);
        matcher.fire(released);
    });
    return !taps.empty() || !released.empty();
}

void HotkeyMatcher::fire(const std::vector<EntityID>& launchers) {
    for (EntityID launcher : launchers)
        host_.fireLauncher(launcher);
}

void HotkeyMatcher::scheduleHolds(const std::vector<HotkeyIndex::Entry>& holds) {
    for (const auto& hold : holds) {
        auto timer = std::make_unique<platform::Timer>(queue_);
        timer->startOneShot(platform::seconds(*hold.holdDuration),
                            [this, id = hold.launcherID] { host_.fireLauncher(id); });
        // Replacing the timer of an earlier press cancels it.
        holdTimers_[hold.launcherID] = std::move(timer);
    }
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

void HotkeyMatcher::stopTimers() {
    cancelHoldTimers();
    hotkeyRepeatTimers_.clear();
}

void HotkeyMatcher::reset() {
    // Timers that keys read before now would start stay unstarted.
    ++generation_;
    stopTimers();
    deferredTapLauncherIDs_.clear();
    deferredTapSessionKey_.reset();
    started_.clear();
}

}  // namespace qivra
