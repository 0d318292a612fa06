#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <filesystem>

#include "engine/PaletteManager.h"
#include "platform/qt/PalettePanelModel.h"
#include "platform/qt/PaletteWindow.h"
#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtPanelHost.h"
#include "platform/qt/QtScreen.h"
#include "platform/qt/QtTextMeasurer.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TestTree.h"

namespace qivra::platform {
namespace {

// The offscreen platform, one application for the whole program.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    QIcon::setThemeName("Adwaita");
}

// The item named `name` below `root`, by the visual tree (a Repeater's
// buttons are not QObject children of the window's root).
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (auto* child : root->childItems())
        if (auto* found = findItem(child, name)) return found;
    return nullptr;
}

void settle() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

PanelButton button(double x, std::string title, std::int64_t tag, std::string identifier) {
    PanelButton made;
    made.frame = {x, 0, 60, 40};
    made.title = title;
    made.tooltip = title;
    made.image = PanelImage{PanelImage::Kind::symbol, "terminal", {}, 16};
    made.imagePosition = PanelImagePosition::left;
    made.tag = tag;
    made.identifier = std::move(identifier);
    return made;
}

TEST(PalettePanelModelTest, RowsCarryTheButtonsAndClicksTheirMarks) {
    ensureApplication();
    PalettePanelModel model("image://palette/4");
    QSignalSpy clicks(&model, &PalettePanelModel::buttonClicked);
    model.setTitle("Tools");
    model.setContent({120, 40}, {button(0, "Run", 3, "s-12"), button(60, "Open", 3, "a-7")},
                     {QImage(4, 4, QImage::Format_ARGB32), QImage()});

    ASSERT_EQ(model.rowCount(), 2);
    const auto at = [&](int row, int role) { return model.data(model.index(row), role); };
    EXPECT_EQ(at(1, PalettePanelModel::FrameXRole).toDouble(), 60);
    EXPECT_EQ(at(0, PalettePanelModel::TitleRole).toString(), "Run");
    EXPECT_EQ(at(0, PalettePanelModel::ImagePositionRole).toString(), "left");
    EXPECT_EQ(at(0, PalettePanelModel::ImageUrlRole).toString(), "image://palette/4/0?r=1");
    EXPECT_EQ(at(1, PalettePanelModel::ImageUrlRole).toString(), "") << "no drawn image";
    EXPECT_EQ(model.contentWidth(), 120);

    model.click(1);
    model.click(7);  // no such button
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toLongLong(), 3);
    EXPECT_EQ(clicks[0][1].toString(), "a-7");
}

// Five buttons in a grid three wide: the keys move the ring across and
// between its rows, Return runs the button with the ring and gives the
// keys back first, Escape gives them back running nothing.
TEST(PalettePanelModelTest, TheKeysMoveTheRingAndRunItsButton) {
    ensureApplication();
    PalettePanelModel model("image://palette/4");
    std::vector<PanelButton> buttons;
    for (int i = 0; i < 5; ++i) {
        buttons.push_back(
            button(60.0 * (i % 3), "B" + std::to_string(i), 2, "a-" + std::to_string(i)));
        buttons.back().frame.y = 40.0 * (i / 3);
    }
    model.setContent({180, 80}, buttons, std::vector<QImage>(5));
    QSignalSpy wanted(&model, &PalettePanelModel::keysWanted);
    QSignalSpy released(&model, &PalettePanelModel::keysReleased);
    QSignalSpy clicks(&model, &PalettePanelModel::buttonClicked);
    EXPECT_FALSE(model.pressKey(Qt::Key_Right)) << "no keys before the palette holds them";
    model.takeKeys();
    EXPECT_EQ(wanted.count(), 1);
    EXPECT_EQ(model.keyRow(), -1) << "no ring until the window holds the keys";
    model.keysTaken();
    EXPECT_EQ(model.keyRow(), 0);

    // Each key and the row with the ring after it.
    for (const auto& [key, row] : std::vector<std::pair<int, int>>{{Qt::Key_Left, 0},
                                                                   {Qt::Key_Right, 1},
                                                                   {Qt::Key_Down, 4},
                                                                   {Qt::Key_Down, 4},
                                                                   {Qt::Key_Right, 4},
                                                                   {Qt::Key_Tab, 0},
                                                                   {Qt::Key_Backtab, 4},
                                                                   {Qt::Key_Up, 1},
                                                                   {Qt::Key_Right, 2},
                                                                   {Qt::Key_Down, 2}}) {
        EXPECT_TRUE(model.pressKey(key));
        EXPECT_EQ(model.keyRow(), row) << "after key " << std::hex << key;
    }
    EXPECT_FALSE(model.pressKey(Qt::Key_A)) << "other keys are not the palette's";
    EXPECT_TRUE(model.pressKey(Qt::Key_Return));
    EXPECT_EQ(model.keyRow(), -1);
    EXPECT_EQ(released.count(), 1);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][1].toString(), "a-2");

    model.keysTaken();
    EXPECT_TRUE(model.pressKey(Qt::Key_Escape));
    EXPECT_EQ(model.keyRow(), -1);
    EXPECT_EQ(released.count(), 2);
    EXPECT_EQ(clicks.count(), 1) << "Escape runs nothing";
    model.giveKeysBack();
    EXPECT_EQ(released.count(), 2) << "keys given back once";

    PalettePanelModel empty("image://palette/5");
    QSignalSpy none(&empty, &PalettePanelModel::keysWanted);
    empty.takeKeys();
    EXPECT_EQ(none.count(), 0) << "a palette without buttons takes no keys";
}

// A palette manager drawing with the Qt seams over `store`; the actions its
// buttons run land in `ran`.
struct QtPalettes {
    const bool ready = [] {
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
        ensureApplication();
        return true;
    }();
    QtPanelHost host;
    QtScreen screen;
    QtTextMeasurer text;
    QtIconProvider icons;
    VirtualTimeLoop loop;
    SimPointerSynth pointer{loop};
    DataStore store;
    std::vector<EntityID> ran;
    std::shared_ptr<PaletteManager> manager = std::make_shared<PaletteManager>(
        PaletteSeams{host, screen, text, icons, pointer}, loop,
        PaletteManager::Engine{[this] { return std::make_shared<const DataStore>(store); },
                               [](EntityID) {}, [this](EntityID id) { ran.push_back(id); }});
};

TEST(QtPanelHostTest, AFiveButtonPaletteAsAPersonSeesIt) {
    QtPalettes palettes;
    auto& [ready, host, screen, text, icons, loop, pointer, store, ran, manager] = palettes;
    const std::vector<std::pair<std::string, std::string>> commands{{"Terminal", "CommandShortcut"},
                                                                    {"Notes", "DocumentShortcut"},
                                                                    {"Site", "URLShortcut"},
                                                                    {"Type it", "KeyboardShortcut"},
                                                                    {"Folder", "FolderShortcut"}};
    Palette palette;
    palette.id = EntityID(9);
    palette.name = "Daily tools";
    palette.titleOutside = false;
    palette.itemsType = PaletteItemLayoutType::imageTop;
    palette.itemsImageSize = 24;
    for (std::uint32_t i = 0; i < commands.size(); ++i) {
        store.actions.push_back({EntityID(i + 1), commands[i].first, commands[i].second, {}});
        palette.items.push_back(
            {PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, EntityID(i + 1)}});
    }
    store.palettes = {palette};
    manager->applyContextChanges(store.palettes, {});
    settle();

    PaletteWindow* window = host.window(1);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), "Daily tools");
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    auto* fifth = findItem(window->rootObject(), "paletteButton4");
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->x(), 0) << "the fifth button starts the second row";
    EXPECT_GT(fifth->y(), 0);

    const std::filesystem::path folder = qivra::testing::inBuildTree(QIVRA_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "palette-panel.png").string())));
    // Holding the keys, the second button carries the focus ring.
    auto* model = window->rootObject()->property("panel").value<PalettePanelModel*>();
    ASSERT_TRUE(model);
    model->keysTaken();
    model->pressKey(Qt::Key_Right);
    settle();
    EXPECT_EQ(findItem(window->rootObject(), "paletteButton1")
                  ->property("border")
                  .value<QObject*>()
                  ->property("width")
                  .toDouble(),
              2);
    EXPECT_TRUE(window->grabWindow().save(
        QString::fromStdString((folder / "palette-panel-keys.png").string())));
    model->giveKeysBack();

    // The model's click reaches the manager, which runs the command.
    QMetaObject::invokeMethod(window->rootObject()->property("panel").value<QObject*>(), "click",
                              Q_ARG(int, 2));
    EXPECT_EQ(ran, std::vector<EntityID>{EntityID(3)});
    manager->closeAllPanels();
    EXPECT_FALSE(host.window(1));
}

// A palette shown by its launcher, hidden past the hidden panels' lifetime
// and shown again: its window and the QML engine go while it is away and
// come back whole.
TEST(QtPanelHostTest, APaletteHiddenPastItsLifetimeIsMadeAgainWhenShown) {
    QtPalettes palettes;
    auto& [ready, host, screen, text, icons, loop, pointer, store, ran, manager] = palettes;
    store.actions.push_back({EntityID(1), "Notes", "DocumentShortcut", {}});
    Palette palette;
    palette.id = EntityID(4);
    palette.name = "Launched";
    palette.titleOutside = false;
    palette.launchers = {{EntityID(9)}};
    palette.items.push_back(
        {PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, EntityID(1)}});
    store.palettes = {palette};
    EXPECT_FALSE(host.holdsQmlEngine()) << "no engine before a palette shows";
    const auto paletteWindows = [] {
        int count = 0;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            count += dynamic_cast<PaletteWindow*>(window) != nullptr;
        return count;
    };

    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    settle();
    ASSERT_TRUE(host.window(1) && host.window(1)->isVisible());
    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    loop.advanceBy(seconds(PaletteManager::hiddenPanelLifetimeSeconds + 1));
    settle();
    EXPECT_FALSE(host.window(1));
    EXPECT_EQ(paletteWindows(), 0);
    EXPECT_FALSE(host.holdsQmlEngine()) << "the engine goes with the last panel";

    manager->toggleForLauncher(EntityID(9), store.palettes, {});
    settle();
    PaletteWindow* again = host.window(2);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->title(), "Launched");
    EXPECT_TRUE(host.holdsQmlEngine());
    auto* button = findItem(again->rootObject(), "paletteButton0");
    ASSERT_TRUE(button) << "the buttons are drawn again";
    QMetaObject::invokeMethod(again->rootObject()->property("panel").value<QObject*>(), "click",
                              Q_ARG(int, 0));
    EXPECT_EQ(ran, std::vector<EntityID>{EntityID(1)});
    manager->closeAllPanels();
}

}  // namespace
}  // namespace qivra::platform
