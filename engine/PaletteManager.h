#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "models/EntityID.h"
#include "models/palettes/Palette.h"
#include "models/store/DataStore.h"
#include "platform/palettes/IconProvider.h"
#include "platform/palettes/PanelHost.h"
#include "platform/palettes/TextMeasurer.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/screen/Screen.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// The seams palettes are drawn with; they outlive every manager. A palette
// shows on the display holding the pointer (`pointer`'s location), since its
// location is offsets from a corner of whichever display it was picked on.
struct PaletteSeams {
    platform::PanelHost& panels;
    platform::Screen& screen;
    platform::TextMeasurer& text;
    platform::IconProvider& icons;
    const platform::PointerSynth& pointer;
};

// Shows the user's palettes as floating panels: by themselves while their
// contexts are active, toggled by their launchers, collapsed to the title
// strip and faded while the pointer is away. The engine computes every
// button (title, tooltip, image, grid place) and the seams draw them. A
// panel is made when its palette first shows and destroyed once it has been
// hidden for `hiddenPanelLifetimeSeconds`, so palettes nobody looks at hold
// no window.
// Main thread only: the engine calls it there, and the panels' pointer and
// click handlers and the exit delay arrive there.
class PaletteManager : public std::enable_shared_from_this<PaletteManager> {
public:
    // What the manager needs of the engine, which it holds weakly: `store`
    // gives nullptr once the engine is gone.
    struct Engine {
        std::function<std::shared_ptr<const DataStore>()> store;
        std::function<void(EntityID shortcut)> runShortcut;
        std::function<void(EntityID action)> runAction;
    };

    static constexpr double defaultExitDelaySeconds = 0.5;
    static constexpr double minimumContentWidth = 80;
    static constexpr double hiddenPanelLifetimeSeconds = 60;

    PaletteManager(PaletteSeams seams, platform::MainQueue& queue, Engine engine);
    ~PaletteManager();
    PaletteManager(const PaletteManager&) = delete;
    PaletteManager& operator=(const PaletteManager&) = delete;

    // Removes the panels of palettes that are gone.
    void pruneStalePanels(const RecordTable<Palette>& palettes);
    // Shows the showOnActivate palettes that just became eligible and hides
    // those that just stopped being.
    void applyContextChanges(const RecordTable<Palette>& palettes,
                             const std::set<EntityID>& activeContextIDs);
    // After palettes were edited: rebuilds what shows and hides what no
    // longer may.
    void refreshPanels(const RecordTable<Palette>& palettes,
                       const std::set<EntityID>& activeContextIDs);
    // A launcher fired: hides the visible eligible palettes that list it and
    // shows the hidden ones.
    void toggleForLauncher(EntityID launcher, const RecordTable<Palette>& palettes,
                           const std::set<EntityID>& activeContextIDs);
    void closeAllPanels();

    // The buttons of the palette's active items, put into `panel`; the
    // expanded content size.
    platform::ScreenSize buildContent(platform::PanelID panel, const Palette& palette);
    std::string itemTitle(const PaletteItem& item) const;
    // A command's button shows its kind's symbol (a Qivra control the
    // product's bolt); a shortcut's its own image, its first command's
    // file or application, else `shortcutSymbol`.
    std::optional<platform::PanelImage> buttonImage(const PaletteItem& item,
                                                    std::int64_t imageSize) const;
    static constexpr const char* shortcutSymbol = "play.circle";
    // A button's action: runs the item of palette `tag` whose identifier is
    // `identifier` ("s-12", "a-7").
    void paletteButtonClicked(std::int64_t tag, const std::string& identifier);
    // "s-" or "a-" followed by the target's identifier.
    static std::string itemIdentifier(const PaletteItem& item);

private:
    struct PanelState {
        platform::PanelID panel = 0;
        int activationCount = 0;
        bool shownByLauncher = false;
        platform::ScreenSize expandedContentSize;
        bool collapsed = false;
        bool pointerInside = false;
        std::optional<platform::TaskId> exitWork;
        // Destroys the panel once it has been hidden for a while.
        std::optional<platform::TaskId> discardWork;
        // Where the pointer was when the panel came on screen: its display
        // is the one the panel keeps while it shows.
        std::optional<platform::ScreenPoint> pointerAtShowing;
    };

    PanelState& stateFor(const Palette& palette);
    PanelState* existingState(EntityID palette);
    void presentPanel(const Palette& palette);
    void hidePanel(EntityID palette);
    // Orders the panel out and destroys it unless it shows again in time.
    void orderOut(EntityID palette, PanelState& state);
    void panelHidden(EntityID palette);
    void discardIfHidden(EntityID palette);
    // Stops the panel's delayed work and removes it from the screen for good.
    void discard(PanelState& state);
    void contextActivated(const Palette& palette);
    void contextDeactivated(EntityID palette);
    void pointerEntered(EntityID palette);
    void pointerExited(EntityID palette);
    void exitDelayElapsed(EntityID palette);
    // Sets the content size, keeping the frame's left and top edges.
    void resizeContent(const PanelState& state, platform::ScreenSize content);
    // The panel's frame of `width` by `height` on the display holding
    // `pointer` (the primary one when that cannot be told).
    platform::ScreenRect placed(const Palette& palette, double width, double height,
                                const std::optional<platform::ScreenPoint>& pointer) const;
    std::optional<Palette> storedPalette(EntityID palette) const;
    double exitDelaySeconds() const;
    std::optional<platform::PanelImage> symbolImage(const std::string& name,
                                                    std::int64_t size) const;
    platform::ScreenSize measureTitles(const std::vector<PaletteItem>& active,
                                       std::int64_t fontSize) const;

    PaletteSeams seams_;
    platform::MainQueue& queue_;
    Engine engine_;
    std::map<EntityID, PanelState> panels_;
    std::map<EntityID, bool> lastContextActive_;
};

}  // namespace qivra
