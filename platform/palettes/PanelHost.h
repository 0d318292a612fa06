#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/palettes/IconProvider.h"
#include "platform/screen/Screen.h"

namespace qivra::platform {

// Where a button's image sits against its title.
enum class PanelImagePosition { none, only, left, right, above, below, overlaps };

// One button of a panel, in the panel's content coordinates (top-left
// origin). `tag` and `identifier` come back with its click.
struct PanelButton {
    ScreenRect frame;
    // Shown on the button; may be empty while the tooltip says what it does.
    std::string title;
    std::string tooltip;
    std::optional<PanelImage> image;
    PanelImagePosition imagePosition = PanelImagePosition::none;
    double fontSize = 12;
    std::int64_t tag = 0;
    std::string identifier;

    bool operator==(const PanelButton&) const = default;
};

using PanelID = std::uint64_t;

// Floating panels that never take the keyboard focus from the application
// in front: a title strip with the panel's name and a close button above a
// content area of buttons. Frames are in screen coordinates, top-left
// origin. Closing a panel with its close button only orders it out. Main
// thread; the handlers are called there too.
class PanelHost {
public:
    struct Handlers {
        // The pointer entered or left the whole panel, title strip included.
        std::function<void()> pointerEntered;
        std::function<void()> pointerExited;
        std::function<void(std::int64_t tag, const std::string& identifier)> buttonClicked;
        // The user closed the panel from its title strip: it is hidden now.
        std::function<void()> closed;
    };

    virtual ~PanelHost() = default;
    // A new panel, not on screen, with a content area of `contentSize`.
    virtual PanelID createPanel(ScreenSize contentSize, Handlers handlers) = 0;
    // Removes the panel for good.
    virtual void destroyPanel(PanelID panel) = 0;
    virtual void setTitle(PanelID panel, const std::string& title) = 0;
    // Replaces the content with a container of `size` holding `buttons`.
    virtual void setContent(PanelID panel, ScreenSize size, std::vector<PanelButton> buttons) = 0;
    // The frame size of the panel whose content area has `contentSize`.
    virtual ScreenSize frameSizeForContent(PanelID panel, ScreenSize contentSize) const = 0;
    virtual ScreenRect frame(PanelID panel) const = 0;
    virtual void setFrame(PanelID panel, ScreenRect frame) = 0;
    virtual void setAlpha(PanelID panel, double alpha) = 0;
    // Shows the panel above other windows without activating this product.
    virtual void orderFront(PanelID panel) = 0;
    virtual void orderOut(PanelID panel) = 0;
    virtual bool isVisible(PanelID panel) const = 0;
};

}  // namespace qivra::platform
