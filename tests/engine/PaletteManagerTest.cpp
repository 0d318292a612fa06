#include "engine/PaletteManager.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/sim/SimIconProvider.h"
#include "platform/sim/SimPanelHost.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimTextMeasurer.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra {
namespace {

using platform::PanelImage;
using platform::ScreenRect;

PaletteItem shortcutItem(std::uint32_t id, bool active = true) {
    return {
        PaletteItemType::shortcut, active, {PaletteItemParams::Case::shortcutRef, EntityID(id)}};
}
PaletteItem actionItem(std::uint32_t id) {
    return {PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, EntityID(id)}};
}

Palette palette(std::uint32_t id, std::string name, std::vector<PaletteItem> items) {
    Palette made;
    made.id = EntityID(id);
    made.name = std::move(name);
    made.items = std::move(items);
    made.titleOutside = false;
    made.outsideTransparency = 40;
    return made;
}

class PaletteManagerTest : public ::testing::Test {
protected:
    PaletteManagerTest() {
        store.shortcuts.push_back(Shortcut{.id = EntityID(12), .name = "Greet"});
        store.actions.push_back({EntityID(7), "Open notes", "DocumentShortcut", {}});
        manager = std::make_shared<PaletteManager>(
            PaletteSeams{panels, screen, text, icons, pointer}, loop,
            PaletteManager::Engine{
                [this]() -> std::shared_ptr<const DataStore> {
                    if (!engineAlive) return nullptr;
                    return std::make_shared<const DataStore>(store);
                },
                [this](EntityID id) { runs.push_back("s-" + id.description()); },
                [this](EntityID id) { runs.push_back("a-" + id.description()); }});
    }

    const platform::SimPanelHost::Panel* shown(const std::string& name) const {
        const auto* panel = panels.panelTitled(name);
        return panel && panel->visible ? panel : nullptr;
    }
    platform::PanelID id(const std::string& name) const { return panels.idOf(name); }

    platform::VirtualTimeLoop loop;
    platform::SimPanelHost panels;
    platform::SimScreen screen;
    platform::SimTextMeasurer text;
    platform::SimIconProvider icons;
    platform::SimPointerSynth pointer{loop};
    DataStore store;
    bool engineAlive = true;
    std::vector<std::string> runs;
    std::shared_ptr<PaletteManager> manager;
};

TEST_F(PaletteManagerTest, ContextsShowAndHideTheirPalettes) {
    Palette everywhere = palette(1, "Everywhere", {shortcutItem(12)});
    Palette inMail = palette(2, "In Mail", {shortcutItem(12)});
    inMail.contexts = {{EntityID(5)}};
    Palette switchedOff = palette(3, "Off", {shortcutItem(12)});
    switchedOff.contexts = {{EntityID(5), false}};
    Palette empty = palette(4, "Empty", {shortcutItem(12, false)});
    store.palettes = {everywhere, inMail, switchedOff, empty};

    manager->applyContextChanges(store.palettes, {});
    EXPECT_TRUE(shown("Everywhere"));
    EXPECT_FALSE(panels.panelTitled("In Mail"));
    manager->applyContextChanges(store.palettes, {5});
    EXPECT_TRUE(shown("In Mail"));
    EXPECT_FALSE(panels.panelTitled("Off")) << "all its contexts switched off: never";
    EXPECT_FALSE(panels.panelTitled("Empty")) << "no active item: never a panel";
    manager->applyContextChanges(store.palettes, {});
    EXPECT_FALSE(shown("In Mail"));
    EXPECT_TRUE(shown("Everywhere"));

    manager->toggleForLauncher(EntityID(1), store.palettes, {});
    store.palettes[2].launchers = {{EntityID(1)}};
    manager->toggleForLauncher(EntityID(1), store.palettes, {5});
    EXPECT_FALSE(panels.panelTitled("Off")) << "not eligible: launchers neither show nor hide";
}

TEST_F(PaletteManagerTest, ALauncherTogglesAndKeepsItsPanelUntilTheNextRefresh) {
    Palette launched = palette(1, "Launched", {shortcutItem(12)});
    launched.titleOutside = true;
    launched.launchers = {{EntityID(9)}};
    launched.contexts = {{EntityID(5)}};
    store.palettes = {launched};

    manager->toggleForLauncher(EntityID(9), store.palettes, {5});
    ASSERT_TRUE(shown("Launched"));
    // Collapsed to its title strip: still visible, so the next firing hides it.
    EXPECT_EQ(panels.panelTitled("Launched")->frame.height, 1 + panels.titleHeight);
    manager->toggleForLauncher(EntityID(9), store.palettes, {5});
    EXPECT_FALSE(shown("Launched"));

    manager->toggleForLauncher(EntityID(9), store.palettes, {5});
    manager->applyContextChanges(store.palettes, {5});
    manager->applyContextChanges(store.palettes, {});
    EXPECT_TRUE(shown("Launched")) << "shown by its launcher, kept when its context goes";
    manager->refreshPanels(store.palettes, {});
    EXPECT_FALSE(shown("Launched")) << "the next refresh hides what may no longer show";
}

// A hidden panel is destroyed once it has stayed hidden for a minute and
// made anew when its palette shows again; one shown again in time is kept,
// and one the user closed from its strip goes the same way.
TEST_F(PaletteManagerTest, APanelHiddenForAMinuteIsDestroyedAndMadeAgainWhenNeeded) {
    Palette launched = palette(1, "Launched", {shortcutItem(12)});
    launched.launchers = {{EntityID(9)}};
    store.palettes = {launched};
    const auto lifetime = platform::seconds(PaletteManager::hiddenPanelLifetimeSeconds);

    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    const auto first = id("Launched");
    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    loop.advanceBy(lifetime - platform::seconds(1));
    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    loop.advanceBy(lifetime);
    ASSERT_TRUE(shown("Launched"));
    EXPECT_EQ(id("Launched"), first) << "shown again in time: the same panel";

    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    loop.advanceBy(lifetime - platform::seconds(1));
    EXPECT_EQ(panels.panels().size(), 1u);
    loop.advanceBy(platform::seconds(2));
    EXPECT_TRUE(panels.panels().empty()) << "hidden past its lifetime: destroyed";

    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    const auto* again = shown("Launched");
    ASSERT_TRUE(again) << "made again when its launcher fires";
    EXPECT_NE(id("Launched"), first);
    ASSERT_EQ(again->buttons.size(), 1u);
    EXPECT_EQ(again->buttons[0].tooltip, "Greet");

    panels.clickClose(id("Launched"));
    loop.advanceBy(lifetime + platform::seconds(1));
    EXPECT_TRUE(panels.panels().empty()) << "closed from its strip: destroyed too";
    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    EXPECT_TRUE(shown("Launched"));
}

TEST_F(PaletteManagerTest, CollapsesAndFadesAfterTheExitDelayKeepingTheTopLeftCorner) {
    Palette floating = palette(1, "Floating", {shortcutItem(12)});
    floating.titleOutside = true;
    floating.location = "10,20";
    store.palettes = {floating};
    store.preferences->paletteDeactivatedDelay = 0.8f;
    manager->applyContextChanges(store.palettes, {});
    const auto panel = id("Floating");
    const ScreenRect collapsed = panels.frame(panel);
    // Top-left corner, 10 and 20 points in from the visible frame (y 30 down).
    EXPECT_EQ(collapsed.x, 10);
    EXPECT_EQ(collapsed.y, 50);
    EXPECT_EQ(collapsed.height, 1 + panels.titleHeight);
    EXPECT_DOUBLE_EQ(panels.panels().at(panel).alpha, 0.6);

    panels.pointerEnter(panel);
    const ScreenRect expanded = panels.frame(panel);
    EXPECT_GT(expanded.height, collapsed.height);
    EXPECT_EQ(expanded.x, 10);
    EXPECT_EQ(expanded.y, 50);
    EXPECT_EQ(panels.panels().at(panel).alpha, 1);

    // Leaving and coming back within the delay changes nothing.
    panels.pointerExit(panel);
    loop.advanceBy(platform::seconds(0.7));
    panels.pointerEnter(panel);
    loop.advanceBy(platform::seconds(1));
    EXPECT_EQ(panels.frame(panel), expanded);
    EXPECT_EQ(panels.panels().at(panel).alpha, 1);

    panels.pointerExit(panel);
    loop.advanceBy(platform::seconds(0.79));
    EXPECT_EQ(panels.frame(panel), expanded);
    loop.advanceBy(platform::seconds(0.02));
    EXPECT_EQ(panels.frame(panel), collapsed);
    EXPECT_DOUBLE_EQ(panels.panels().at(panel).alpha, 0.6);
}

// How far the panel's corner named by `origin` lies from the same corner
// of `area`, counted inwards.
platform::ScreenPoint offsetFromCorner(OriginType origin, const ScreenRect& frame,
                                       const ScreenRect& area) {
    const bool right = origin == OriginType::topRight || origin == OriginType::bottomRight;
    const bool bottom = origin == OriginType::bottomRight || origin == OriginType::bottomLeft;
    return {right ? area.maxX() - frame.maxX() : frame.x - area.x,
            bottom ? area.maxY() - frame.maxY() : frame.y - area.y};
}

TEST_F(PaletteManagerTest, APaletteShowsOnTheDisplayHoldingThePointer) {
    // The primary 1280 x 800 display (a 30-point bar on top) and a second
    // 1920 x 1080 one to its right whose bottom 40 points hold a panel.
    const ScreenRect primary{0, 30, 1280, 770};
    const ScreenRect second{1280, 0, 1920, 1040};
    screen.main = platform::ScreenInfo{{0, 0, 1280, 800}, primary};
    screen.others = {{{1280, 0, 1920, 1080}, second}};
    const struct {
        std::optional<platform::ScreenPoint> pointer;
        OriginType origin;
        ScreenRect area;
    } cases[] = {
        {platform::ScreenPoint{2000, 500}, OriginType::topLeft, second},
        {platform::ScreenPoint{2000, 500}, OriginType::topRight, second},
        {platform::ScreenPoint{3199, 1079}, OriginType::bottomRight, second},
        {platform::ScreenPoint{1280, 0}, OriginType::bottomLeft, second},
        {platform::ScreenPoint{1279, 799}, OriginType::topRight, primary},
        {platform::ScreenPoint{10, 10}, OriginType::bottomRight, primary},
        // Below the primary display, on none: the primary one.
        {platform::ScreenPoint{500, 900}, OriginType::bottomLeft, primary},
        // Where the pointer is cannot be told: the primary one.
        {std::nullopt, OriginType::topRight, primary},
    };
    for (const auto& c : cases) {
        Palette floating = palette(1, "Floating", {shortcutItem(12)});
        floating.locationOrigin = c.origin;
        floating.location = "300,200";
        store.palettes = {floating};
        pointer.placePointer(c.pointer);
        manager->closeAllPanels();
        manager->applyContextChanges(store.palettes, {});
        ASSERT_TRUE(shown("Floating"));
        EXPECT_EQ(offsetFromCorner(c.origin, panels.frame(id("Floating")), c.area),
                  (platform::ScreenPoint{300, 200}))
            << static_cast<int>(c.origin) << " at " << (c.pointer ? c.pointer->x : -1);
    }
}

TEST_F(PaletteManagerTest, AShownPaletteKeepsItsDisplayUntilItShowsAgain) {
    screen.others = {{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1040}}};
    Palette launched = palette(1, "Launched", {shortcutItem(12)});
    launched.location = "300,200";
    launched.launchers = {{EntityID(9)}};
    launched.showOnActivate = false;
    store.palettes = {launched};
    pointer.placePointer(platform::ScreenPoint{2000, 500});
    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    const ScreenRect onSecond = panels.frame(id("Launched"));
    EXPECT_EQ(onSecond.x, 1280 + 300);

    // The pointer moves to the editor on the primary display, where the
    // palette is edited: it stays where it shows.
    pointer.placePointer(platform::ScreenPoint{100, 100});
    manager->refreshPanels(store.palettes, {});
    EXPECT_EQ(panels.frame(id("Launched")), onSecond);

    // Called up again there, it shows there.
    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    ASSERT_FALSE(shown("Launched"));
    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    ASSERT_TRUE(shown("Launched"));
    EXPECT_EQ(panels.frame(id("Launched")).x, 300);
}

TEST_F(PaletteManagerTest, ANegativeExitDelayCollapsesAtOnce) {
    Palette floating = palette(1, "Floating", {shortcutItem(12)});
    floating.titleOutside = true;
    store.palettes = {floating};
    store.preferences->paletteDeactivatedDelay = -3;
    manager->applyContextChanges(store.palettes, {});
    const auto panel = id("Floating");
    const ScreenRect collapsed = panels.frame(panel);

    panels.pointerEnter(panel);
    EXPECT_GT(panels.frame(panel).height, collapsed.height);
    panels.pointerExit(panel);
    loop.runUntilIdle();
    EXPECT_EQ(panels.frame(panel), collapsed) << "a negative delay counts as none";
}

TEST_F(PaletteManagerTest, ButtonsFillAGridFromTheTopLeft) {
    Palette grid = palette(
        3, "Grid",
        {shortcutItem(12), actionItem(7), shortcutItem(99), actionItem(98), shortcutItem(12)});
    grid.itemsType = PaletteItemLayoutType::imageLeft;
    store.palettes = {grid};
    manager->applyContextChanges(store.palettes, {});
    const auto* panel = shown("Grid");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->buttons.size(), 5u);
    const auto& first = panel->buttons[0];
    EXPECT_EQ(first.frame.x, 0);
    EXPECT_EQ(first.frame.y, 0);
    EXPECT_EQ(panel->buttons[3].frame.x, 3 * first.frame.width);
    EXPECT_EQ(panel->buttons[4].frame.x, 0) << "the fifth sits at the left of the bottom row";
    EXPECT_EQ(panel->buttons[4].frame.y, first.frame.height);
    EXPECT_EQ(panel->contentSize.width, 4 * first.frame.width);
    EXPECT_EQ(panel->contentSize.height, 2 * first.frame.height);

    std::vector<std::string> titles, identifiers;
    for (const auto& button : panel->buttons) {
        titles.push_back(button.title);
        identifiers.push_back(button.identifier);
        EXPECT_EQ(button.tag, 3);
        EXPECT_EQ(button.tooltip, button.title);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Greet", "Open notes", "Shortcut", "Action", "Greet"}));
    EXPECT_EQ(identifiers, (std::vector<std::string>{"s-12", "a-7", "s-99", "a-98", "s-12"}));
    EXPECT_EQ(panel->buttons[1].image->name, "doc");
    EXPECT_EQ(panel->buttons[2].image->name, "play.circle");
    EXPECT_EQ(panel->buttons[3].image->name, "command");
    EXPECT_EQ(panel->buttons[3].image->size, 32);
}

TEST_F(PaletteManagerTest, ImageOnlyButtonsKeepTheirTitlesAsTooltipsAndContentIsAtLeast80Wide) {
    Palette small = palette(1, "Small", {shortcutItem(12)});
    small.itemsType = PaletteItemLayoutType::imageOnly;
    small.itemsImageSize = 16;
    store.palettes = {small};
    manager->applyContextChanges(store.palettes, {});
    const auto* panel = shown("Small");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->buttons[0].title, "");
    EXPECT_EQ(panel->buttons[0].tooltip, "Greet");
    EXPECT_LT(panel->contentSize.width, 80);
    EXPECT_EQ(panel->frame.width, 80) << "the panel's content is never narrower than 80";
}

// A shortcut, a Qivra control and each kind of command tell themselves
// apart by their symbols.
TEST_F(PaletteManagerTest, EachKindOfButtonHasItsOwnSymbol) {
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"QivraShortcut", "bolt.fill"},   {"KeyboardShortcut", "keyboard"},
        {"WindowShortcut", "macwindow"},  {"FolderShortcut", "folder"},
        {"JavaScriptAction", "terminal"}, {"NoSuchPlugin", "command"}};
    std::set<std::string> seen{manager->buttonImage(shortcutItem(12), 24)->name};
    EXPECT_EQ(*seen.begin(), PaletteManager::shortcutSymbol);
    for (std::uint32_t i = 0; i < kinds.size(); ++i) {
        store.actions.push_back({EntityID(500 + i), kinds[i].first, kinds[i].first, {}});
        const auto image = manager->buttonImage(actionItem(500 + i), 24);
        ASSERT_TRUE(image) << kinds[i].first;
        EXPECT_EQ(image->name, kinds[i].second) << kinds[i].first;
        EXPECT_TRUE(seen.insert(image->name).second) << kinds[i].first << " shares a symbol";
    }
}

TEST_F(PaletteManagerTest, ButtonImagesFollowTheShortcutsFirstCommand) {
    store.actions = {
        {EntityID(1),
         "Empty path",
         "ApplicationShortcut",
         {{"path", AnyCodable("")}, {"appPath", AnyCodable("/apps/Mail.desktop")}}},
        {EntityID(2),
         "App",
         "ApplicationShortcut",
         {{"path", AnyCodable(std::int64_t(3))}, {"appPath", AnyCodable("/apps/Mail.desktop")}}}};
    Shortcut emptyPath{.id = EntityID(20), .name = "A"};
    emptyPath.actions = {{EntityID(404)}, {EntityID(1), false}, {EntityID(2)}};
    Shortcut appPath{.id = EntityID(21), .name = "B"};
    appPath.actions = {{EntityID(2)}};
    Shortcut withIcon{.id = EntityID(22), .name = "C"};
    withIcon.iconData = Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0};
    withIcon.actions = {{EntityID(2)}};
    Shortcut badIcon{.id = EntityID(23), .name = "D"};
    badIcon.iconData = Bytes{1, 2, 3};
    badIcon.actions = {{EntityID(2)}};
    store.shortcuts = {emptyPath, appPath, withIcon, badIcon};

    const auto image = [&](std::uint32_t id) {
        return *manager->buttonImage(shortcutItem(id), 24);
    };
    // The first existing command decides, switched off or not; "path" first.
    EXPECT_EQ(image(20), (PanelImage{PanelImage::Kind::symbol, "play.circle", {}, 24}));
    EXPECT_EQ(image(21), (PanelImage{PanelImage::Kind::file, "/apps/Mail.desktop", {}, 0}));
    EXPECT_EQ(image(22).kind, PanelImage::Kind::data);
    // Bytes that are no image: the commands decide.
    EXPECT_EQ(image(23).kind, PanelImage::Kind::file);
    EXPECT_EQ(manager->buttonImage(actionItem(404), 4)->size, 8) << "symbols at 8 points at least";
    icons.unknownSymbols = {"command"};
    EXPECT_EQ(manager->buttonImage(actionItem(404), 24), std::nullopt);
}

TEST_F(PaletteManagerTest, ClicksRunTheFirstItemWithTheButtonsIdentifier) {
    store.palettes = {palette(1, "Runs", {shortcutItem(12), actionItem(7), shortcutItem(12)})};
    manager->applyContextChanges(store.palettes, {});
    const auto panel = id("Runs");
    panels.click(panel, 0);
    panels.click(panel, 1);
    panels.click(panel, 2);
    EXPECT_EQ(runs, (std::vector<std::string>{"s-12", "a-7", "s-12"}));

    // An item removed since the build does nothing; neither does a gone engine.
    store.palettes[0].items = {shortcutItem(12)};
    panels.click(panel, 1);
    engineAlive = false;
    panels.click(panel, 0);
    EXPECT_EQ(runs.size(), 3u);
}

TEST_F(PaletteManagerTest, PrunesDeletedPalettesAndClosesEverything) {
    store.palettes = {palette(1, "Kept", {shortcutItem(12)}),
                      palette(2, "Deleted", {shortcutItem(12)})};
    manager->applyContextChanges(store.palettes, {});
    ASSERT_EQ(panels.panels().size(), 2u);
    store.palettes.pop_back();
    manager->pruneStalePanels(store.palettes);
    EXPECT_TRUE(shown("Kept"));
    EXPECT_FALSE(panels.panelTitled("Deleted"));

    // The close button only hides; a refresh brings a context's palette back.
    panels.clickClose(id("Kept"));
    EXPECT_FALSE(shown("Kept"));
    manager->refreshPanels(store.palettes, {});
    EXPECT_TRUE(shown("Kept"));

    manager->closeAllPanels();
    EXPECT_TRUE(panels.panels().empty());
    // After closing, a new context activation starts from nothing.
    manager->applyContextChanges(store.palettes, {});
    EXPECT_TRUE(shown("Kept"));
}

}  // namespace
}  // namespace qivra
