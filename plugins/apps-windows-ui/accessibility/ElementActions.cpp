#include "plugins/apps-windows-ui/accessibility/ElementActions.h"

#include "models/commands/ActionPlugin.h"
#include "models/keys/ModifierFlags.h"
#include "platform/text/Graphemes.h"
#include "platform/windows/WindowAtPoint.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"

namespace qivra::plugins {

using platform::AXElement;
using platform::PointerEvent;

namespace {

constexpr std::uint16_t keyA = 0;

}  // namespace

ElementActions::ElementActions(platform::EventLoop& loop, platform::Accessibility& accessibility,
                               platform::Workspace& workspace, platform::PointerSynth& pointer,
                               platform::KeySynth& keys, const platform::WindowServer* windows)
    : loop_(loop),
      accessibility_(accessibility),
      workspace_(workspace),
      pointer_(pointer),
      keys_(keys),
      windows_(windows) {}

bool ElementActions::pause(double seconds, const std::stop_token& stop) {
    return loop_.sleepFor(platform::seconds(seconds), stop);
}

PluginResult ElementActions::postClick(platform::ScreenPoint point, const std::stop_token& stop) {
    if (auto moved = pointer_.post({PointerEvent::Kind::move, point}); !moved)
        return PluginResult::failure(moved.explaining(clickFailed));
    pause(beforeDown, stop);
    if (auto down = pointer_.post({PointerEvent::Kind::buttonDown, point}); !down)
        return PluginResult::failure(down.explaining(clickFailed));
    pause(beforeUp, stop);
    // Whatever happens, a button that went down comes up again.
    if (auto up = pointer_.post({PointerEvent::Kind::buttonUp, point}); !up)
        return PluginResult::failure(up.explaining(clickFailed));
    return PluginResult::success();
}

bool ElementActions::clickLanded(const AXElement& element, platform::ScreenPoint point) {
    const std::int32_t pid = accessibility_.pid(element);
    if (pid < 1) return false;
    const AXElement application = accessibility_.applicationElement(pid);
    if (!application) return false;
    // The application's window the click reached: the lookup then passes
    // over one of its windows that lies above it and lets the pointer
    // through.
    std::optional<platform::ScreenRect> reached;
    if (windows_)
        if (const auto window = platform::windowTakingPointerAt(*windows_, point);
            window && window->pid == pid)
            reached = window->frame;
    AXElement at = accessibility_.elementAtPoint(application, point, reached);
    for (int compared = 0; at && compared < hitTestDepth; ++compared) {
        if (accessibility_.sameElement(at, element)) return true;
        at = axElementAttribute(accessibility_, at, "AXParent");
    }
    return false;
}

PluginResult ElementActions::clickElement(const AXElement& element, const std::stop_token& stop) {
    const std::int32_t pid = accessibility_.pid(element);
    onMain([&] {
        if (pid > 0) {
            if (const auto app = workspace_.application(pid); app && !app->terminated) {
                workspace_.unhide(pid);
                workspace_.activate(pid);
            }
        }
    });
    if (const AXElement window = axElementAttribute(accessibility_, element, "AXWindow"))
        accessibility_.performAction(window, "AXRaise");
    pause(afterRaise, stop);
    const auto frame = axFrame(accessibility_, element);
    if (frame && frame->width > 0 && frame->height > 0) {
        const platform::ScreenPoint centre{frame->x + frame->width / 2,
                                           frame->y + frame->height / 2};
        PluginResult clicked = postClick(centre, stop);
        pause(afterClick, stop);
        if (!clickLanded(element, centre)) accessibility_.performAction(element, "AXPress");
        return clicked;
    }
    const auto pressed = accessibility_.performAction(element, "AXPress");
    return pressed == platform::AXStatus::success ? PluginResult::success()
                                                  : PluginResult::failure(clickFailed);
}

platform::PostResult ElementActions::typeUnicodeText(const std::string& text) {
    auto result = platform::PostResult::posted();
    const auto bounds = platform::graphemeBoundaries(text);
    keys_.expectText(text);
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const std::string character = text.substr(bounds[i], bounds[i + 1] - bounds[i]);
        platform::SynthesizedKeyEvent event{platform::KeySourceState::privateState, keyA, true, 0,
                                            character};
        auto typed = keys_.post(event);
        event.keyDown = false;
        if (typed) typed = keys_.post(event);
        if (!typed && result) result = std::move(typed);
    }
    return result;
}

platform::PostResult ElementActions::selectAll() {
    platform::SynthesizedKeyEvent event{
        platform::KeySourceState::privateState, keyA, true, ModifierFlag::command, {}};
    if (auto down = keys_.post(event); !down) return down;
    event.keyDown = false;
    return keys_.post(event);
}

}  // namespace qivra::plugins
