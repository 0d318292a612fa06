#pragma once

#include "platform/ondemand/OnDemand.h"
#include "platform/palettes/PanelHost.h"

namespace qivra::platform {

// A panel host made when the first panel is: every other call names a panel,
// so it comes after. Main thread, as PanelHost.
class OnDemandPanelHost final : public PanelHost {
public:
    explicit OnDemandPanelHost(OnDemand<PanelHost>::Make make) : host_(std::move(make)) {}
    PanelID createPanel(ScreenSize contentSize, Handlers handlers) override;
    void destroyPanel(PanelID panel) override;
    void setTitle(PanelID panel, const std::string& title) override;
    void setContent(PanelID panel, ScreenSize size, std::vector<PanelButton> buttons) override;
    ScreenSize frameSizeForContent(PanelID panel, ScreenSize contentSize) const override;
    ScreenRect frame(PanelID panel) const override;
    void setFrame(PanelID panel, ScreenRect frame) override;
    void setAlpha(PanelID panel, double alpha) override;
    void orderFront(PanelID panel) override;
    void orderOut(PanelID panel) override;
    bool isVisible(PanelID panel) const override;

private:
    mutable OnDemand<PanelHost> host_;
};

}  // namespace qivra::platform
