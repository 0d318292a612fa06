#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/accessibility/Accessibility.h"
#include "platform/linux/AtspiContextThread.h"
#include "platform/workspace/Workspace.h"

struct _AtspiAccessible;
struct _AtspiApplication;
struct _GMainContext;
struct DBusConnection;

namespace qivra::platform {

class AtspiTreeSnapshot;

// Accessibility over AT-SPI, the desktop's accessibility bus, presented in
// the "AX…" vocabulary (docs/ACCESSIBILITY.md holds the mapping). Linux has
// no per-application trust: the interface is usable while the accessibility
// bus answers with assistive technologies on (probeAccessibilityBus, asked at
// every `status`), and there is no permission dialog to show.
// The focused window of an application is its window in the "active" state.
//
// libatspi is not for two threads at once, and it handles the bus's signals
// (its cache's updates) in a GLib main context, by default the one Qt's
// loop runs on the main thread: a signal handled there while a worker calls
// corrupts the heap, and waiting there for a worker's call stops the main
// thread. So the library lives on a thread of this class alone
// (AtspiContextThread) with a context of its own: every operation runs there,
// in the order the callers came, with the signals handled before each call
// and as they come meanwhile. Elements are let go there too.
// libatspi hands the direct connection it opens to an application that
// offers one (GTK applications do) to GLib's default context, which Qt's
// loop dispatches on the main thread: a reply read there leaves the call
// waiting for it here to its time-out. So each application met is made to
// answer on this thread's context before any call to it (`adopt`).
//
// Threads: any thread may call, and waits for its call's answer, so the
// main thread calls nothing but `status()`, which answers at once: asked
// afresh when the thread is free, else what it found last. Every call to
// another application waits at most `callTimeoutMs` (AT-SPI's own time-out,
// set for the whole process). `attribute` reads afresh; `cachedAttribute`
// answers from what libatspi (and this class, for states, identifiers and
// labels) kept of the element's last read, asking the application only for what was
// never read. Nothing brings change events in (no GLib loop may run for
// them), so a cached read can be out of date until the next fresh one.
// Children are always read afresh, except where a read-ahead holds them:
// `readAhead` reads an application's tree in a few pipelined round trips
// (AtspiTreeSnapshot), and until the next read-ahead of that application
// cached reads of its elements answer from it; a fresh read of an element
// drops what the read-ahead held of it.
class AtspiAccessibility final : public Accessibility {
public:
    static constexpr int callTimeoutMs = 1000;
    // Children read of one element at most, and levels walked up or down in
    // one look-up (focused element, element at a point, window of an element).
    static constexpr int childLimit = 10000;
    static constexpr int walkLimit = 64;
    // Elements looked at when finding the focused element of a window.
    static constexpr int focusSearchLimit = 4000;
    // Applications whose last read-ahead is kept.
    static constexpr std::size_t rememberedSnapshots = 8;

    // `workspace` brings windows forward for "AXRaise"; without one that
    // action is unsupported.
    explicit AtspiAccessibility(Workspace* workspace = nullptr);
    ~AtspiAccessibility() override;

    SeamStatus status() const override;
    // The status as it is; when the bus is missing, what the user must do.
    SeamStatus requestPermission() override;
    std::optional<std::string> focusedWindowTitle(std::int32_t pid) override;
    AXElement applicationElement(std::int32_t pid) override;
    AXValue attribute(const AXElement& element, std::string_view name) override;
    AXValue cachedAttribute(const AXElement& element, std::string_view name) override;
    bool readAhead(const AXElement& root, int maxElements, int maxDepth) override;
    AXStatus setAttribute(const AXElement& element, std::string_view name,
                          const AXWritableValue& value) override;
    AXStatus performAction(const AXElement& element, std::string_view action) override;
    std::vector<std::string> actionNames(const AXElement& element) override;
    AXElement elementAtPoint(const AXElement& application, ScreenPoint point,
                             const std::optional<ScreenRect>& window) override;
    std::int32_t pid(const AXElement& element) override;
    bool sameElement(const AXElement& a, const AXElement& b) override;
    // Read from /proc without asking the application or waiting for the thread.
    bool answers(std::int32_t pid) const override;

private:
    // On the thread: handles the signals that came in meanwhile, and keeps
    // the connections of the applications met on this thread's context.
    void drainSignals();
    // On the thread: moves the connection of `application` (an application's
    // root) to this thread's context and keeps it there.
    void adopt(_AtspiAccessible* application);
    // On the thread: whether the bus answers, and what to do when not.
    SeamStatus busStatus() const;
    AXStatus setOnThread(_AtspiAccessible* accessible, std::string_view name,
                         const AXWritableValue& value);

    AXElement application(std::int32_t pid);
    AXValue read(const AXElement& element, std::string_view name, bool cached);
    AtspiTreeSnapshot* snapshotOf(const _AtspiAccessible* accessible);

    Workspace* workspace_;
    // The members below belong to the thread, except the last status.
    bool initialised_ = false;
    _GMainContext* context_ = nullptr;
    // libatspi's connection to the bus, held to learn whether it closed.
    DBusConnection* bus_ = nullptr;
    // The last read-ahead of each application, by its bus name.
    std::map<std::string, std::unique_ptr<AtspiTreeSnapshot>, std::less<>> snapshots_;
    // The applications met, held until only this list holds them.
    std::vector<std::shared_ptr<_AtspiApplication>> applications_;
    mutable std::mutex statusMutex_;
    mutable SeamStatus lastStatus_;
    std::shared_ptr<AtspiContextThread> thread_;  // last: it runs on the members above
};

}  // namespace qivra::platform
