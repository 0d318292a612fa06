#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility/Accessibility.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/accessibility/ElementActions.h"

namespace qivra::plugins {

// Changes Focus the way a user does in Control Center: through its
// accessibility tree, opening the Focus menu (or module) from the menu bar
// and pressing the control of the wanted mode, or a turn-off button or the
// control that is on. Linux desktops have no Control Center, so there it
// answers false at once. Called on a worker, which asks the accessibility
// seam itself; the workspace's step hops to the main thread, the waits sleep
// the worker.
class ControlCenterFocus {
public:
    ControlCenterFocus(platform::EventLoop& loop, platform::Accessibility& accessibility,
                       platform::Workspace& workspace, platform::PointerSynth& pointer,
                       platform::KeySynth& keys, const platform::WindowServer* windows)
        : actions_(loop, accessibility, workspace, pointer, keys, windows),
          accessibility_(accessibility),
          workspace_(workspace) {}

    // True when a control was pressed (or nothing needed doing); false when
    // Control Center cannot be driven.
    bool change(std::string_view displayName, bool enable, const std::stop_token& stop);

private:
    using Words = std::vector<std::string_view>;
    // What turning off a root's active control gave.
    enum class TurnOff { clicked, nothingToDo, failed };

    std::optional<std::int32_t> controlCenterProcess();
    platform::AXElementList windows(const platform::AXElement& application);
    bool clickMenuBarItem(const platform::AXElement& application, const Words& candidates,
                          const std::stop_token& stop);
    bool clickLastMenuBarItem(const platform::AXElement& application, const std::stop_token& stop);
    bool openFocusModule(const platform::AXElement& application, bool enable,
                         const std::stop_token& stop);
    bool pressNamedControl(const platform::AXElement& application, const Words& names,
                           const std::stop_token& stop);
    bool pressActiveToggle(const platform::AXElement& element, int depth,
                           const std::stop_token& stop);
    bool hasFocusMenuExtra(const platform::AXElement& application);
    TurnOff turnOffFromControlCenterMenu(const platform::AXElement& application,
                                         const std::stop_token& stop);
    TurnOff turnOffActiveControl(const platform::AXElement& root, bool force,
                                 const std::stop_token& stop);
    bool pressElement(const platform::AXElement& element, const std::stop_token& stop);
    bool clickToggle(const platform::AXElement& element, const std::stop_token& stop);
    // Clicks the middle of a frame wider and higher than one point.
    bool clickCentre(const platform::AXElement& element, const std::stop_token& stop);

    ElementActions actions_;
    platform::Accessibility& accessibility_;
    platform::Workspace& workspace_;
};

}  // namespace qivra::plugins
