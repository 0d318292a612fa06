#include "plugins/apps-windows-ui/accessibility/ElementActions.h"

#include "models/commands/ActionPlugin.h"
#include "models/keys/ModifierFlags.h"
#include "platform/text/Graphemes.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"

namespace qivra::plugins {

using platform::AXElement;
using platform::PointerEvent;

namespace {

constexpr std::uint16_t keyA = 0;

}  // namespace

ElementActions::ElementActions(platform::EventLoop& loop, platform::Accessibility& accessibility,
                               platform::Workspace& workspace, platform::PointerSynth& pointer,
                               platform::KeySynth& keys)
    : loop_(loop),
      accessibility_(accessibility),
      workspace_(workspace),
      pointer_(pointer),
      keys_(keys) {}

bool ElementActions::pause(double seconds) {
    return loop_.sleepFor(platform::seconds(seconds), ActionPlugin::stopToken());
}

PluginResult ElementActions::postClick(platform::ScreenPoint point) {
    if (!pointer_.post({PointerEvent::Kind::move, point}))
        return PluginResult::failure(clickFailed);
    pause(beforeDown);
    if (!pointer_.post({PointerEvent::Kind::buttonDown, point}))
        return PluginResult::failure(clickFailed);
    pause(beforeUp);
    // Whatever happens, a button that went down comes up again.
    if (!pointer_.post({PointerEvent::Kind::buttonUp, point}))
        return PluginResult::failure(clickFailed);
    return PluginResult::success();
}

bool ElementActions::clickLanded(const AXElement& element, platform::ScreenPoint point) {
    return onMain([&] {
        const std::int32_t pid = accessibility_.pid(element);
        if (pid < 1) return false;
        const AXElement application = accessibility_.applicationElement(pid);
        if (!application) return false;
        AXElement at = accessibility_.elementAtPoint(application, point);
        for (int compared = 0; at && compared < hitTestDepth; ++compared) {
            if (accessibility_.sameElement(at, element)) return true;
            at = axElementAttribute(accessibility_, at, "AXParent");
        }
        return false;
    });
}

PluginResult ElementActions::clickElement(const AXElement& element) {
    onMain([&] {
        const std::int32_t pid = accessibility_.pid(element);
        if (pid > 0) {
            if (const auto app = workspace_.application(pid); app && !app->terminated) {
                workspace_.unhide(pid);
                workspace_.activate(pid);
            }
        }
        if (const AXElement window = axElementAttribute(accessibility_, element, "AXWindow"))
            accessibility_.performAction(window, "AXRaise");
    });
    pause(afterRaise);
    const auto frame = onMain([&] { return axFrame(accessibility_, element); });
    if (frame && frame->width > 0 && frame->height > 0) {
        const platform::ScreenPoint centre{frame->x + frame->width / 2,
                                           frame->y + frame->height / 2};
        PluginResult clicked = postClick(centre);
        pause(afterClick);
        if (!clickLanded(element, centre))
            onMain([&] { accessibility_.performAction(element, "AXPress"); });
        return clicked;
    }
    const auto pressed = onMain([&] { return accessibility_.performAction(element, "AXPress"); });
    return pressed == platform::AXStatus::success ? PluginResult::success()
                                                  : PluginResult::failure(clickFailed);
}

void ElementActions::typeUnicodeText(const std::string& text) {
    const auto bounds = platform::graphemeBoundaries(text);
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const std::string character = text.substr(bounds[i], bounds[i + 1] - bounds[i]);
        platform::SynthesizedKeyEvent event{platform::KeySourceState::privateState, keyA, true, 0,
                                            character};
        if (!keys_.post(event)) continue;
        event.keyDown = false;
        keys_.post(event);
    }
}

void ElementActions::selectAll() {
    platform::SynthesizedKeyEvent event{
        platform::KeySourceState::privateState, keyA, true, ModifierFlag::command, {}};
    keys_.post(event);
    event.keyDown = false;
    keys_.post(event);
}

}  // namespace qivra::plugins
