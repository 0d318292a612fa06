#include "platform/sim/SimPanelHost.h"

namespace qivra::platform {

PanelID SimPanelHost::createPanel(ScreenSize contentSize, Handlers handlers) {
    Panel panel;
    panel.contentSize = contentSize;
    const ScreenSize frameSize = frameSizeForContent(0, contentSize);
    panel.frame = {0, 0, frameSize.width, frameSize.height};
    panel.handlers = std::move(handlers);
    panels_.emplace(next_, std::move(panel));
    return next_++;
}

SimPanelHost::Panel* SimPanelHost::find(PanelID panel) {
    const auto found = panels_.find(panel);
    return found == panels_.end() ? nullptr : &found->second;
}

void SimPanelHost::setTitle(PanelID panel, const std::string& title) {
    if (auto* found = find(panel)) found->title = title;
}

void SimPanelHost::setContent(PanelID panel, ScreenSize size, std::vector<PanelButton> buttons) {
    if (auto* found = find(panel)) {
        found->contentSize = size;
        found->buttons = std::move(buttons);
    }
}

ScreenRect SimPanelHost::frame(PanelID panel) const {
    const auto found = panels_.find(panel);
    return found == panels_.end() ? ScreenRect{} : found->second.frame;
}

void SimPanelHost::setFrame(PanelID panel, ScreenRect frame) {
    if (auto* found = find(panel)) found->frame = frame;
}

void SimPanelHost::setAlpha(PanelID panel, double alpha) {
    if (auto* found = find(panel)) found->alpha = alpha;
}

void SimPanelHost::orderFront(PanelID panel) {
    if (auto* found = find(panel)) found->visible = true;
}

void SimPanelHost::orderOut(PanelID panel) {
    if (auto* found = find(panel)) found->visible = false;
}

bool SimPanelHost::isVisible(PanelID panel) const {
    const auto found = panels_.find(panel);
    return found != panels_.end() && found->second.visible;
}

const SimPanelHost::Panel* SimPanelHost::panelTitled(const std::string& title) const {
    for (const auto& [id, panel] : panels_)
        if (panel.title == title) return &panel;
    return nullptr;
}

PanelID SimPanelHost::idOf(const std::string& title) const {
    for (const auto& [id, panel] : panels_)
        if (panel.title == title) return id;
    return 0;
}

void SimPanelHost::pointerEnter(PanelID panel) {
    if (auto* found = find(panel); found && found->handlers.pointerEntered)
        found->handlers.pointerEntered();
}

void SimPanelHost::pointerExit(PanelID panel) {
    if (auto* found = find(panel); found && found->handlers.pointerExited)
        found->handlers.pointerExited();
}

void SimPanelHost::click(PanelID panel, std::size_t index) {
    auto* found = find(panel);
    if (!found || index >= found->buttons.size() || !found->handlers.buttonClicked) return;
    const PanelButton button = found->buttons[index];
    found->handlers.buttonClicked(button.tag, button.identifier);
}

void SimPanelHost::clickClose(PanelID panel) {
    orderOut(panel);
    if (auto* found = find(panel); found && found->handlers.closed) found->handlers.closed();
}

}  // namespace qivra::platform
