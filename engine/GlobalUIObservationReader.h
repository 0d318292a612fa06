#pragma once

#include <optional>
#include <string>

#include "engine/GlobalUIObservation.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/time/MonotonicClock.h"
#include "platform/windows/WindowServer.h"
#include "platform/workspace/Workspace.h"

namespace qivra {

// Takes one observation of the element under the pointer, else of the front
// application's focused element. Runs on a worker: every call may wait on
// another application. A hung application costs each call the backend's
// time-out, so a read stops asking once `budget` has passed and keeps the
// fallbacks for what it did not read. A stopped application is not asked at
// all: its controls stand as they were, so what was last seen of it stays
// observed while the pointer rests within that control's frame. The
// "AXValue" of a password field is never read. Not for concurrent use.
class GlobalUIObservationReader {
public:
    struct Seams {
        platform::Accessibility& accessibility;
        // Names the application of an element's process.
        const platform::Workspace& workspace;
        // Which application's window lies on top under the pointer.
        const platform::WindowServer& windows;
        const platform::PointerSynth& pointer;
        const platform::Clock& clock;
        const platform::MonotonicClock& monotonic;
    };
    static constexpr platform::Duration budget = std::chrono::milliseconds(2500);
    // Ancestors examined for the path and for a window title.
    static constexpr int pathLength = 6;
    static constexpr int windowSearchDepth = 5;

    explicit GlobalUIObservationReader(Seams seams) : s_(seams) {}

    std::optional<GlobalUIObservation> observeCurrentElement();
    // The element at `point` alone, without the focused element as a
    // fallback: what a click at `point` went to. Leaves the last
    // observation as it was.
    std::optional<GlobalUIObservation> observeElementAt(platform::ScreenPoint point);
    // Whether the front application's focused element is a password field;
    // false when it cannot be told.
    bool focusIsSecure();

private:
    std::optional<GlobalUIObservation> observe(platform::ScreenPoint pointer);
    // The last observation, when it was of process `pid` and `pointer` lies
    // within its control's frame.
    std::optional<GlobalUIObservation> stillUnderPointer(std::int32_t pid,
                                                         platform::ScreenPoint pointer) const;
    platform::AXElement elementUnderPointer(const platform::ServerWindow& window,
                                            platform::ScreenPoint point);
    platform::AXElement focusedElement();
    std::optional<GlobalUIObservation> makeObservation(const platform::AXElement& element,
                                                       GlobalUIObservation::Source source,
                                                       platform::ScreenPoint pointer);
    // Attribute reads, fresh (the element itself) or as the backend last
    // read them (its ancestors, whose names rarely change between polls).
    std::optional<std::string> text(const platform::AXElement& element, std::string_view name,
                                    bool cached = false);
    platform::AXElement element(const platform::AXElement& element, std::string_view name,
                                bool cached = false);
    std::string pathLabel(const platform::AXElement& element,
                          const std::optional<std::string>& role,
                          const std::optional<std::string>& title,
                          const std::optional<std::string>& description);
    std::vector<std::string> ancestorPath(const platform::AXElement& element,
                                          std::string elementLabel);
    std::optional<std::string> enclosingWindowTitle(const platform::AXElement& element);
    std::optional<platform::ScreenRect> elementFrame(const platform::AXElement& element);
    bool overBudget() const { return s_.monotonic.now() >= deadline_; }

    Seams s_;
    platform::MonotonicTime deadline_{};
    std::optional<GlobalUIObservation> last_;
    std::int32_t lastPid_ = 0;
};

}  // namespace qivra
