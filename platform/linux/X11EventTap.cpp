#include "platform/linux/X11EventTap.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/linux/OwnKeyEvents.h"
#include "platform/linux/ShortTimeSlice.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyTable.h"
#include "platform/log/SystemLog.h"

namespace qivra::platform {

namespace {

constexpr std::uint64_t functionFlag = 0x800000, capsLockFlag = 0x10000;
// How often the reader looks for keys it only observes while it does not
// wait for them, in ms: while they come, and at the longest after a quiet
// spell.
constexpr int batchInterval = static_cast<int>(EventTap::observationBatchInterval.count());
constexpr int batchIntervalCap = static_cast<int>(EventTap::observationBatchIntervalCap.count());
// The reader's work for a wake-up, with the handler's, is tens of µs.
constexpr std::chrono::microseconds readerTimeSlice{100};

// This process's id, asked of the kernel once: the handler compares it with
// every key's source, ahead of a grabbed press's answer.
std::int32_t processId() {
    static const auto pid = static_cast<std::int32_t>(getpid());
    return pid;
}

}  // namespace

// One live tap: two connections, since the server withholds raw events from
// the client whose grab is active: one grabs and follows the keymap, the
// other observes. Also the grabs and the keys held. Once reading starts,
// the connections, the key table and the grabs belong to the reader thread,
// which answers every grab there: the main thread only hands it new lists
// and asks whether the connections hold.
class X11EventTap::Session {
public:
    Session(std::unique_ptr<X11Connection> grabber, std::unique_ptr<X11Connection> observer,
            OwnKeyEvents& ownKeys, EventHandler onEvent, AnsweredHandler onAnswered,
            DisabledHandler onDisabled)
        : ownKeys_(ownKeys),
          connection_(std::move(grabber)),
          observer_(std::move(observer)),
          display_(connection_->display()),
          onEvent_(std::move(onEvent)),
          onAnswered_(std::move(onAnswered)),
          onDisabled_(std::move(onDisabled)),
          wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    ~Session() {
        if (reader_.joinable()) {
            stopping_ = true;
            wake();
            reader_.join();
        }
        if (wake_ >= 0) close(wake_);
        if (connection_ && !connection_->isBroken()) {
            XUngrabKey(display_, AnyKey, AnyModifier, DefaultRootWindow(display_));
            XFlush(display_);
        }
    }

    // Selects what the tap reads; false when the server lacks XInput 2.2 or XKB.
    bool listen() {
        int event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        Display* observer = observer_->display();
        if (wake_ < 0) return false;
        if (!XQueryExtension(observer, "XInputExtension", &xiOpcode_, &event, &error)) return false;
        int xiMajor = 2, xiMinor = 2;
        if (XIQueryVersion(observer, &xiMajor, &xiMinor) != Success) return false;
        if (!XkbQueryExtension(display_, nullptr, &xkbEventBase_, &error, &major, &minor))
            return false;
        Bool detectable = False;
        XkbSetDetectableAutoRepeat(display_, True, &detectable);
        XkbSelectEvents(display_, XkbUseCoreKbd, XkbNewKeyboardNotifyMask,
                        XkbNewKeyboardNotifyMask);
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbMapNotify, XkbModifierMapMask,
                              XkbModifierMapMask);
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask,
                              XkbModifierLockMask);
        XkbStateRec state{};
        XkbGetState(display_, XkbUseCoreKbd, &state);
        lockedModifiers_ = state.locked_mods;

        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(observer, DefaultRootWindow(observer), &mask, 1);
        table_ = std::make_unique<X11KeyTable>(display_);
        // Listening once start returns.
        for (Display* display : {display_, observer})
            XSync(display, False);
        return connected();
    }

    // Whether the tap still reads both connections; on the main thread.
    bool isValid() const { return reading_ ? !lost_.load() : connected(); }

    // Whether the reader waits for observed keys too (see read); on the
    // main thread.
    void observePromptly(bool prompt) {
        if (prompt_.exchange(prompt) == prompt || !reading_) return;
        // The reader reads what waits and takes up the new rule.
        wake();
    }

    // Claims exactly the strokes of `keys`, each also with Lock and NumLock,
    // before it returns: itself before reading starts, through the reader
    // thread afterwards.
    void claim(const std::vector<InterceptedKey>& keys) {
        if (!reading_) {
            grab(keys);
            return;
        }
        std::unique_lock lock(pendingMutex_);
        pendingKeys_ = keys;
        const std::uint64_t request = ++claimsRequested_;
        wake();
        claimed_.wait(lock, [&] { return claimsApplied_ >= request || lost_; });
    }

    // Starts the reader thread, which first reads the events that setting
    // up left in Xlib's queues.
    void startReading() {
        reading_ = true;
        reader_ = std::thread([this] { read(); });
    }

private:
    using Stroke = std::pair<KeyCode, unsigned int>;

    // The grabs of `keys`, on the thread that owns the connection. Only
    // strokes no longer wanted are let go and only new ones taken: a stroke
    // kept stays grabbed throughout. The server gives the core keyboard the
    // keymap of whichever device typed last, announcing a new keyboard each
    // time (the product types through XTEST, the user on a keyboard), and
    // a hotkey pressed right after such a switch must find its grab there.
    void grab(const std::vector<InterceptedKey>& keys) {
        if (draining_) {
            std::lock_guard lock(pendingMutex_);
            if (!pendingKeys_) pendingKeys_ = keys;
            return;
        }
        keys_ = keys;
        const Window root = DefaultRootWindow(display_);
        // Each stroke is grabbed with every combination of Lock and NumLock.
        const unsigned int numLock = table_->ignorableModifiers() & ~LockMask;
        const unsigned int variants[] = {0u, unsigned(LockMask), numLock, LockMask | numLock};
        if (numLock != grabbedNumLock_) {
            XUngrabKey(display_, AnyKey, AnyModifier, root);
            grabs_.clear();
            grabbedNumLock_ = numLock;
        }
        std::set<Stroke> wanted;
        for (const auto& key : keys)
            if (const auto stroke = xStroke(key)) wanted.insert(*stroke);
        const auto ungrab = [&](const Stroke& stroke) {
            for (unsigned int extra : variants)
                XUngrabKey(display_, stroke.first, stroke.second | extra, root);
        };
        std::erase_if(grabs_, [&](const Stroke& stroke) {
            if (wanted.contains(stroke)) return false;
            ungrab(stroke);
            return true;
        });
        for (const auto& key : keys) {
            const auto stroke = xStroke(key);
            if (!stroke || grabs_.contains(*stroke)) continue;
            const int error = connection_->checked([&] {
                for (unsigned int extra : variants)
                    XGrabKey(display_, stroke->first, stroke->second | extra, root, False,
                             GrabModeAsync, GrabModeSync);
            });
            if (error == Success) {
                grabs_.insert(*stroke);
                refused_.erase(key);
                continue;
            }
            // No half grab: the variants that were free are let go again.
            ungrab(*stroke);
            if (refused_.insert(key).second)
                systemLog("[EventTap] Key " + std::to_string(key.keyCode) + " with modifiers " +
                          std::to_string(key.modifiers) +
                          " is taken by another program; it cannot be a hotkey here.");
        }
        XFlush(display_);
    }

    // Reads everything the server sent, in its order: before each event of
    // the grabbing connection, every observed key, which the server sent first.
    void drain() {
        draining_ = true;
        Display* observer = observer_->display();
        XEvent event;
        do {
            while (connected() && XPending(observer)) {
                XNextEvent(observer, &event);
                dispatch(observer, event);
                observedSinceWake_ = true;
            }
            if (!connected() || !XPending(display_)) break;
            XNextEvent(display_, &event);
            dispatch(display_, event);
        } while (true);
        draining_ = false;
    }

    // The reader thread: answers and reports every event as it arrives,
    // until the session ends or a connection breaks.
    void read() {
        requestShortTimeSlice(readerTimeSlice);
        slicing_ = shortSlice_ = currentTimeSlice() == readerTimeSlice;
        Display* observer = observer_->display();
        while (!stopping_) {
            drain();
            if (!connected()) {
                lose();
                return;
            }
            std::unique_lock lock(pendingMutex_);
            if (pendingKeys_) {
                auto keys = std::move(*std::exchange(pendingKeys_, std::nullopt));
                const std::uint64_t request = claimsRequested_;
                lock.unlock();
                grab(keys);
                lock.lock();
                claimsApplied_ = request;
                claimed_.notify_all();
                continue;
            }
            lock.unlock();
            // Events a request's reply brought along wait in Xlib's queue.
            if (XQLength(display_) > 0 || XQLength(observer) > 0) continue;
            // Keys only observed are read in batches: a wake-up for each
            // would cost the server a wake of this thread per keystroke of
            // the session, ahead of the next grabbed press. And the server
            // sends a key's raw event a moment before the grabbed press of
            // the same key: waiting for both connections, the thread would
            // wake for the raw event alone and answer the grab only on a
            // second wake-up. So, unless the handler needs observed keys
            // promptly, the thread waits for the grabbing connection only
            // and looks for observed keys before each grabbed press and
            // batchInterval after a look that found some; after one that
            // found none it waits twice as long as last time, and once that
            // wait would reach batchIntervalCap, the thread sleeps until the
            // next key of either connection: an idle thread does not wake.
            // When the handler needs them, the first key after a quiet
            // spell wakes the thread, and while keys come it looks every
            // batchInterval. Either way, while a grabbed key is held it
            // waits for both, as its release may end a hold or fire a tap.
            const int batchWait = observedSinceWake_ ? batchInterval : idleWait_;
            const bool watching = !grabbedDown_.empty() ||
                                  (prompt_.load() && !observedSinceWake_) ||
                                  batchWait >= batchIntervalCap;
            idleWait_ = std::min(2 * batchWait, batchIntervalCap);
            pollfd fds[] = {{ConnectionNumber(display_), POLLIN, 0},
                            {wake_, POLLIN, 0},
                            {ConnectionNumber(observer), POLLIN, 0}};
            observedSinceWake_ = false;
            urgent(true);
            if (poll(fds, watching ? 3 : 2, watching ? -1 : batchWait) < 0 && errno != EINTR)
                return;
            urgent(fds[0].revents & POLLIN);
            if (fds[1].revents & POLLIN) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto got = ::read(wake_, &count, sizeof count);
            }
        }
    }

    // A grabbed press waits for this thread with the keyboard frozen: while
    // it may come, the thread has a short time slice, so that it runs as
    // soon as it wakes, ahead of a busy thread on its processor. A batch of
    // observed keys is read with the default slice, so a burst of typing
    // never has this thread cutting in on the threads that type and show it.
    void urgent(bool yes) {
        if (!slicing_ || shortSlice_ == yes) return;
        if (yes)
            requestShortTimeSlice(readerTimeSlice);
        else
            restoreDefaultTimeSlice();
        shortSlice_ = yes;
    }

    // A connection broke: Xlib leaves it locked by the thread that found
    // out, so this thread closes both.
    void lose() {
        {
            std::lock_guard lock(pendingMutex_);
            lost_ = true;
            claimed_.notify_all();
        }
        connection_.reset();
        observer_.reset();
        if (onDisabled_) onDisabled_();
    }

    bool connected() const { return !connection_->isBroken() && !observer_->isBroken(); }

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    }

    // The X key and modifiers of a stroke; nothing when X has no such stroke.
    std::optional<Stroke> xStroke(const InterceptedKey& key) const {
        if (key.keyCode < 0 || key.keyCode > 0xFFFF) return std::nullopt;
        const auto keyCode = static_cast<std::uint16_t>(key.keyCode);
        std::uint64_t flags = key.modifiers & ~capsLockFlag;
        if (flags & functionFlag) {
            if (!carriesFunctionFlag(keyCode)) return std::nullopt;
            flags &= ~functionFlag;
        }
        const auto keycode = table_->keycodeFor(keyCode);
        const auto modifiers = table_->modifiersFor(flags);
        if (!keycode || !modifiers) return std::nullopt;
        return Stroke{*keycode, *modifiers};
    }

    bool isGrabbed(KeyCode keycode, unsigned int state) const {
        return grabs_.contains({keycode, state & ~table_->ignorableModifiers() & 0xFF});
    }

    // The modifiers of the keys held now, with Caps Lock as XKB has it locked.
    unsigned int heldState() const {
        unsigned int state = lockedModifiers_ & LockMask;
        for (KeyCode keycode : down_)
            state |= table_->modifierOf(keycode) & ~LockMask;
        return state;
    }

    void dispatch(Display* display, XEvent& event) {
        if (event.type == GenericEvent && event.xcookie.extension == xiOpcode_) {
            if (XGetEventData(display, &event.xcookie)) {
                const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
                if (raw->evtype == XI_RawKeyPress || raw->evtype == XI_RawKeyRelease)
                    observe(static_cast<KeyCode>(raw->detail), raw->evtype == XI_RawKeyPress);
                XFreeEventData(display, &event.xcookie);
            }
        } else if (event.type == KeyPress) {
            answerGrab(event.xkey);
        } else if (event.type == xkbEventBase_) {
            const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
            if (xkb.any.xkb_type == XkbStateNotify)
                lockedModifiers_ = xkb.state.locked_mods;
            else
                reloadKeymap();
        } else if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request == MappingModifier) reloadKeymap();
        }
        // Core releases of swallowed keys are seen as raw releases already.
    }

    // A key every client may receive: reported, never held back. A press
    // that a grab delivers is left to answerGrab.
    void observe(KeyCode keycode, bool press) {
        const bool repeat = press && down_.contains(keycode);
        const unsigned int before = heldState();
        if (press)
            down_.insert(keycode);
        else {
            down_.erase(keycode);
            grabbedDown_.erase(keycode);
        }
        const auto keyCode = table_->keyCodeFor(keycode);
        if (table_->modifierOf(keycode)) {
            if (repeat) return;
            report(keycode, press,
                   {KeyEvent::Type::flagsChanged, keyCode.value_or(0),
                    table_->flagsFor(heldState(), std::nullopt)});
            answered();
            return;
        }
        if (!keyCode || (press && isGrabbed(keycode, before))) return;
        report(keycode, press,
               {press ? KeyEvent::Type::keyDown : KeyEvent::Type::keyUp, *keyCode,
                table_->flagsFor(before, keyCode), 0, repeat});
        answered();
    }

    // A grabbed press, with the keyboard frozen until it is answered.
    void answerGrab(const XKeyEvent& key) {
        const auto keycode = static_cast<KeyCode>(key.keycode);
        const auto keyCode = table_->keyCodeFor(keycode);
        bool swallow = false;
        // Presses of other keys while a swallowed key holds the keyboard
        // were reported as raw events.
        if (keyCode && isGrabbed(keycode, key.state)) {
            const bool repeat = grabbedDown_.contains(keycode);
            grabbedDown_.insert(keycode);
            swallow = report(keycode, true,
                             {KeyEvent::Type::keyDown, *keyCode,
                              table_->flagsFor(key.state, keyCode), 0, repeat});
        }
        // A swallowed press ends the grab at once rather than at the key's
        // release: keys a shortcut posts meanwhile (a hold, a repeat, a tap
        // firing at the press) then reach the focused window, not us.
        if (swallow)
            XUngrabKeyboard(display_, CurrentTime);
        else
            XAllowEvents(display_, ReplayKeyboard, CurrentTime);
        XFlush(display_);
        answered();
    }

    bool report(KeyCode keycode, bool press, KeyEvent event) {
        if (ownKeys_.claim(keycode, press)) event.sourcePid = processId();
        return onEvent_ && onEvent_(event);
    }

    // After the answer (a grab's, or none for an observed key): the work
    // the handler decided on goes out only now.
    void answered() {
        if (onAnswered_) onAnswered_();
    }

    void reloadKeymap() {
        table_ = std::make_unique<X11KeyTable>(display_);
        grab(keys_);
    }

    OwnKeyEvents& ownKeys_;
    std::unique_ptr<X11Connection> connection_, observer_;
    Display* display_;
    EventHandler onEvent_;
    AnsweredHandler onAnswered_;
    DisabledHandler onDisabled_;
    // Written to end the reader's wait: a new list, or the end.
    const int wake_;
    std::thread reader_;
    // Main thread: whether the reader thread was started.
    bool reading_ = false;
    std::atomic<bool> stopping_ = false, lost_ = false;
    // Whether the handler needs observed keys promptly.
    std::atomic<bool> prompt_ = false;
    std::mutex pendingMutex_;
    std::condition_variable claimed_;
    // A list to claim once the reader is free, and the claims asked for and
    // made; with pendingMutex_ held.
    std::optional<std::vector<InterceptedKey>> pendingKeys_;
    std::uint64_t claimsRequested_ = 0, claimsApplied_ = 0;

    // The reader thread's once it runs.
    std::unique_ptr<X11KeyTable> table_;
    int xiOpcode_ = 0, xkbEventBase_ = 0;
    unsigned int lockedModifiers_ = 0;
    std::vector<InterceptedKey> keys_;
    bool draining_ = false;
    // Whether observed keys came since the reader last waited, and how
    // long its next wait for them lasts if none did, in ms.
    bool observedSinceWake_ = false;
    int idleWait_ = batchInterval;
    // Whether the kernel takes custom time slices, and whether the reader
    // has its short one now.
    bool slicing_ = false, shortSlice_ = false;
    std::set<Stroke> grabs_;
    // The NumLock modifier the grabs were made with.
    unsigned int grabbedNumLock_ = 0;
    // Strokes another program holds, reported once each.
    std::set<InterceptedKey> refused_;
    // Keys held, by raw events; keys whose press a grab delivered.
    std::set<KeyCode> down_, grabbedDown_;
};

X11EventTap::X11EventTap(std::shared_ptr<OwnKeyEvents> ownKeys, Environment environment)
    : ownKeys_(std::move(ownKeys)), environment_(std::move(environment)) {}

X11EventTap::~X11EventTap() = default;

SeamStatus X11EventTap::status() const {
    if (isTrusted()) return {true, true, {}};
    // The cause a user can act on: no display at all, a Wayland session
    // without X11 access, or a display that does not answer.
    const auto display = environment_("DISPLAY");
    if (!display && environment_("WAYLAND_DISPLAY"))
        return {false, false,
                "Global hotkeys need an X11 display: this is a Wayland session without X11 "
                "access (DISPLAY is not set)."};
    if (!display)
        return {false, false,
                "Global hotkeys need an X11 display, and none is available (DISPLAY is not "
                "set)."};
    return {
        false, false,
        "Global hotkeys need an X11 display, and the display " + *display + " does not answer."};
}

bool X11EventTap::isTrusted() const {
    if (session_ && session_->isValid()) return true;
    return reconnect(probe_, environment_);
}

std::int32_t X11EventTap::ownProcessId() const {
    return processId();
}

bool X11EventTap::isTapValid() const {
    return session_ && session_->isValid();
}

bool X11EventTap::isTapEnabled() const {
    return isTapValid();
}

bool X11EventTap::start(EventHandler onEvent, AnsweredHandler onAnswered,
                        DisabledHandler onDisabled) {
    stop();
    if (!reconnect(probe_, environment_)) return false;
    auto observer = X11Connection::open(environment_);
    if (!observer) return false;
    auto session =
        std::make_unique<Session>(std::move(probe_), std::move(observer), *ownKeys_,
                                  std::move(onEvent), std::move(onAnswered), std::move(onDisabled));
    if (!session->listen()) return false;
    session->claim(keys_);
    session->observePromptly(prompt_);
    session->startReading();
    session_ = std::move(session);
    return isTapEnabled();
}

void X11EventTap::stop() {
    session_.reset();
}

void X11EventTap::setPromptObservation(bool prompt) {
    prompt_ = prompt;
    if (session_) session_->observePromptly(prompt);
}

void X11EventTap::setInterceptedKeys(std::vector<InterceptedKey> keys) {
    keys_ = std::move(keys);
    if (session_) session_->claim(keys_);
}

}  // namespace qivra::platform
