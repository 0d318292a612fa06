#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Backend.h"
#include "platform/pointer/ScreenPoint.h"
#include "platform/screen/Screen.h"

namespace qivra::platform {

// One element of another application's accessibility tree, as a backend
// holds it. Every read that yields an element makes a new handle: two
// handles are the same handle only when they are one object (compare the
// pointers); whether two handles stand for one element is
// Accessibility::sameElement.
class AXElementData {
public:
    virtual ~AXElementData() = default;
};
using AXElement = std::shared_ptr<const AXElementData>;
using AXElementList = std::vector<AXElement>;

struct AXSize {
    double width = 0;
    double height = 0;
    bool operator==(const AXSize&) const = default;
};

// What reading an attribute gives: nothing (absent or unreadable), an
// element, a text, a number, a boolean, a point ("AXPosition"), a size
// ("AXSize") or a list of elements.
using AXValue = std::variant<std::monostate, AXElement, std::string, double, bool, ScreenPoint,
                             AXSize, AXElementList>;
// What may be written to an attribute: "AXPosition" takes a point and
// "AXSize" a size.
using AXWritableValue = std::variant<bool, double, std::string, ScreenPoint, AXSize>;

// The answer to a write or an action: done, or why not.
enum class AXStatus { success, failure, attributeUnsupported, actionUnsupported, cannotComplete };

// The accessibility interface, in the product's "AX…" vocabulary (roles,
// attributes and actions; docs/ACCESSIBILITY.md maps them onto AT-SPI).
// Threads: any, and a call waits for its answer, which may come from
// another application: so the main thread asks nothing but `status()`
// (which answers at once) and takes everything else from a worker. A backend
// bounds every call to another application in time, so one that hangs holds
// its caller for that bound at most.
class Accessibility {
public:
    virtual ~Accessibility() = default;
    // available: an accessibility bus exists; allowed: the user trusts us.
    virtual SeamStatus status() const = 0;
    bool isTrusted() const { return status().usable(); }
    // Asks the user to let this process use accessibility, where the desktop
    // has such a request, and answers the status afterwards; its message says
    // what the user must do when no request can be made.
    virtual SeamStatus requestPermission() = 0;
    // The "AXTitle" of the "AXFocusedWindow" of the application with `pid`;
    // nullopt when there is no such window, the read fails, or the title is
    // not text or empty.
    virtual std::optional<std::string> focusedWindowTitle(std::int32_t pid) = 0;

    // The application element of the process `pid` (role "AXApplication");
    // null when the process has none on the accessibility interface.
    virtual AXElement applicationElement(std::int32_t pid) = 0;
    // One attribute of `element`, read afresh; monostate when it is absent or
    // unreadable.
    virtual AXValue attribute(const AXElement& element, std::string_view name) = 0;
    // The attribute as the backend last read it where it remembers it, else
    // read as `attribute` does: cheap, but possibly out of date (a search walks
    // a tree with these reads and reads what it found afresh before taking
    // it). Every fresh read renews what is remembered. A backend that keeps
    // nothing reads afresh.
    virtual AXValue cachedAttribute(const AXElement& element, std::string_view name) {
        return attribute(element, name);
    }
    // Reads the whole tree below `root` (an application or one of its
    // windows; at most `maxElements` elements, `maxDepth` levels below it)
    // in as few round trips as the
    // backend can, for the cached reads that follow: until the next
    // read-ahead of the same application they answer what it found, as out
    // of date as any remembered read may be. False when the backend has no
    // such read or it failed (a hung application: within the call time-out);
    // cached reads then go on as before.
    virtual bool readAhead(const AXElement& /*root*/, int /*maxElements*/, int /*maxDepth*/) {
        return false;
    }
    virtual AXStatus setAttribute(const AXElement& element, std::string_view name,
                                  const AXWritableValue& value) = 0;
    virtual AXStatus performAction(const AXElement& element, std::string_view action) = 0;
    // The actions `element` offers ("AXPress", "AXRaise", …), in the
    // backend's order; empty when it offers none or cannot be read.
    virtual std::vector<std::string> actionNames(const AXElement& element) = 0;
    // The deepest element at `point` as the application of `application`
    // sees it; null when there is none. `window`, when known, is the outer
    // frame of the application's window the window server shows there: of
    // the application's windows that hold the point, one within that frame
    // is taken, so a window that lets the pointer through (an overlay) is
    // passed over.
    virtual AXElement elementAtPoint(const AXElement& application, ScreenPoint point,
                                     const std::optional<ScreenRect>& window) = 0;
    // The process that owns `element`; 0 when it cannot be told.
    virtual std::int32_t pid(const AXElement& element) = 0;
    // Whether two handles stand for one element of one application.
    virtual bool sameElement(const AXElement& a, const AXElement& b) = 0;
    // Whether the application of process `pid` can answer now: not while
    // its process is stopped, when its interface stands as it was and a call
    // would only wait out its time-out. A backend that cannot tell says yes.
    virtual bool answers(std::int32_t /*pid*/) const { return true; }
};

// The number macOS gives the same outcome (AXError): 0 done, -25200
// failed, -25204 could not complete (timed out), -25205 attribute and
// -25206 action unsupported; tools report failures by these numbers.
int axErrorNumber(AXStatus status);

// The refusal of something that needs accessibility: `need` (a sentence
// saying what needs it), then what the seam reports missing and how to mend
// it (on Linux, the accessibility bus) — never a settings pane of another
// system.
std::string accessibilityRefusal(std::string_view need, const SeamStatus& status);

}  // namespace qivra::platform
