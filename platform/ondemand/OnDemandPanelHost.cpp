#include "platform/ondemand/OnDemandPanelHost.h"

namespace qivra::platform {

PanelID OnDemandPanelHost::createPanel(ScreenSize contentSize, Handlers handlers) {
    return host_.get().createPanel(contentSize, std::move(handlers));
}

void OnDemandPanelHost::destroyPanel(PanelID panel) {
    host_.get().destroyPanel(panel);
}

void OnDemandPanelHost::setTitle(PanelID panel, const std::string& title) {
    host_.get().setTitle(panel, title);
}

void OnDemandPanelHost::setContent(PanelID panel, ScreenSize size,
                                   std::vector<PanelButton> buttons) {
    host_.get().setContent(panel, size, std::move(buttons));
}

ScreenSize OnDemandPanelHost::frameSizeForContent(PanelID panel, ScreenSize contentSize) const {
    return host_.get().frameSizeForContent(panel, contentSize);
}

ScreenRect OnDemandPanelHost::frame(PanelID panel) const {
    return host_.get().frame(panel);
}

void OnDemandPanelHost::setFrame(PanelID panel, ScreenRect frame) {
    host_.get().setFrame(panel, frame);
}

void OnDemandPanelHost::setAlpha(PanelID panel, double alpha) {
    host_.get().setAlpha(panel, alpha);
}

void OnDemandPanelHost::orderFront(PanelID panel) {
    host_.get().orderFront(panel);
}

void OnDemandPanelHost::orderOut(PanelID panel) {
    host_.get().orderOut(panel);
}

bool OnDemandPanelHost::isVisible(PanelID panel) const {
    const auto* host = host_.ifMade();
    return host && host->isVisible(panel);
}

}  // namespace qivra::platform
