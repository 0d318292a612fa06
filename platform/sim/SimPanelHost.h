#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/palettes/PanelHost.h"

namespace qivra::platform {

// Panels kept as a recorded model: tests read what each shows and move the
// pointer over it, click its buttons or its close button. The title strip
// is `titleHeight` points high.
class SimPanelHost final : public PanelHost {
public:
    static constexpr double titleHeight = 22;

    struct Panel {
        std::string title;
        ScreenSize contentSize;
        std::vector<PanelButton> buttons;
        ScreenRect frame;
        double alpha = 1;
        bool visible = false;
        Handlers handlers;
    };

    PanelID createPanel(ScreenSize contentSize, Handlers handlers) override;
    void destroyPanel(PanelID panel) override { panels_.erase(panel); }
    void setTitle(PanelID panel, const std::string& title) override;
    void setContent(PanelID panel, ScreenSize size, std::vector<PanelButton> buttons) override;
    ScreenSize frameSizeForContent(PanelID, ScreenSize contentSize) const override {
        return {contentSize.width, contentSize.height + titleHeight};
    }
    ScreenRect frame(PanelID panel) const override;
    void setFrame(PanelID panel, ScreenRect frame) override;
    void setAlpha(PanelID panel, double alpha) override;
    void orderFront(PanelID panel) override;
    void orderOut(PanelID panel) override;
    bool isVisible(PanelID panel) const override;

    // The panels that exist now, by id.
    const std::map<PanelID, Panel>& panels() const { return panels_; }
    // The panel titled `title`, or nullptr.
    const Panel* panelTitled(const std::string& title) const;
    PanelID idOf(const std::string& title) const;
    // Test drivers, as the user would act.
    void pointerEnter(PanelID panel);
    void pointerExit(PanelID panel);
    // Clicks the button at `index`, with the tag and identifier it had when
    // the panel was built.
    void click(PanelID panel, std::size_t index);
    void clickClose(PanelID panel);

private:
    Panel* find(PanelID panel);
    std::map<PanelID, Panel> panels_;
    PanelID next_ = 1;
};

}  // namespace qivra::platform
