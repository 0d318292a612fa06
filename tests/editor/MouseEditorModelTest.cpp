#include <gtest/gtest.h>

#include "editor/action-editors/MouseEditor.h"
#include "editor/action-editors/MouseEditorModel.h"
#include "platform/sim/SimLocationOverlay.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "plugins/apps-windows-ui/mouse/TargetWindowFrame.h"
#include "tests/editor/CountedData.h"

namespace qivra::editor {
namespace {

// A mouse command's form over a counted parameter map, its picker on a
// simulated overlay, screen and virtual time.
class MouseEditorModelTest : public ::testing::Test {
protected:
    MouseEditorModelTest() { start({}); }
    void start(ActionData data, TargetWindowFrame frames = {}) {
        command = testing::CountedData{std::move(data)};
        editor = std::make_unique<MouseEditorModel>(
            command.binding(),
            std::make_unique<MouseLocationPicker>(overlay, &screen, loop, std::move(frames)));
        editor->appear();
    }
    QString row(int index) const {
        return editor->rows().at(index).toMap().value("summary").toString();
    }
    QStringList detailRows() const { return editor->detail().value("rows").toStringList(); }
    MouseMovement movement(std::size_t index) const {
        return editor->movements().movements()[index];
    }

    testing::CountedData command;
    platform::SimLocationOverlay overlay;
    platform::SimScreen screen;
    platform::VirtualTimeLoop loop;
    std::unique_ptr<MouseEditorModel> editor;
};

TEST_F(MouseEditorModelTest, AddingSelectsTheMovementAndShowsItsRows) {
    EXPECT_TRUE(editor->rows().isEmpty());
    EXPECT_EQ(editor->selectedIndex(), -1);
    EXPECT_TRUE(editor->detail().isEmpty());

    editor->add(12);
    EXPECT_EQ(editor->selectedIndex(), 0);
    EXPECT_EQ(row(0), "Scroll Down");
    EXPECT_EQ(editor->rows().at(0).toMap().value("pause").toString(), "0.2");
    EXPECT_EQ(detailRows(), (QStringList{"type", "amount", "pause"}));
    EXPECT_EQ(movement(0).moveType, 12);

    editor->add(0);
    EXPECT_EQ(row(1), "Click (Left) to 0,0 (TL)");
    EXPECT_EQ(detailRows(), (QStringList{"type", "location", "origin", "pause"}));
    EXPECT_EQ(editor->detail().value("originLabel").toString(), "Origin:");

    editor->deleteSelected();
    EXPECT_EQ(editor->rows().size(), 1);
    EXPECT_EQ(editor->selectedIndex(), -1);
}

TEST_F(MouseEditorModelTest, ChangingTheTypeKeepsThePosition) {
    editor->add(5);
    EXPECT_TRUE(editor->setNumberText("x", "100"));
    EXPECT_TRUE(editor->setNumberText("y", "200"));
    EXPECT_FALSE(editor->setNumberText("y", "far"));
    EXPECT_EQ(row(0), "Move to 100,200 (TL)");
    editor->setType(11);
    EXPECT_EQ(editor->detail().value("amount").toString(), "100");
    EXPECT_TRUE(editor->setNumberText("amount", "3"));
    EXPECT_EQ(movement(0).x, 3);
    EXPECT_EQ(movement(0).y, 200);
}

TEST_F(MouseEditorModelTest, TheWindowAreaRenamesTheOriginLabel) {
    editor->add(0);
    command.binding().set(MouseEditor::withCoordSystem(command.data, 2));
    EXPECT_EQ(command.data.at("coordSystem"), AnyCodable(2));
    EXPECT_EQ(command.data.at("actionType"), AnyCodable(2));
    EXPECT_EQ(command.data.at("subAction"), AnyCodable("window"));
    EXPECT_EQ(editor->detail().value("originLabel").toString(), "Corner:");
}

// Values only hand-edited data holds: shown as 0, kept until edited.
TEST_F(MouseEditorModelTest, UnknownTypesAndHugeValuesShowWithoutHarm) {
    start(
        {{"coordSystem", 1},
         {"movements",
          AnyCodable::Array{
              AnyCodable::Dictionary{
                  {"moveType", 20}, {"x", 1.0}, {"y", 2.0}, {"origin", "TL"}, {"pauseAfter", 0.2}},
              AnyCodable::Dictionary{{"moveType", 5},
                                     {"x", 1e300},
                                     {"y", -1e300},
                                     {"origin", "TL"},
                                     {"pauseAfter", 0.2}}}}});
    EXPECT_EQ(row(0), "Unknown");
    EXPECT_EQ(row(1), "Move to 0,0 (TL)");
    editor->select(0);
    EXPECT_EQ(editor->detail().value("type").toInt(), -1);
    EXPECT_EQ(detailRows(), (QStringList{"type", "pause"}));
    editor->select(1);
    EXPECT_EQ(movement(1).x, 1e300);
    const auto stored = command.data.at("movements").arrayValue()->at(1).dictionaryValue()->at("x");
    EXPECT_EQ(stored, AnyCodable(1e300));
}

// The picker on two displays: the primary 1280 × 800 and one left of it.
class MouseLocationPickerTest : public MouseEditorModelTest {
protected:
    MouseLocationPickerTest() {
        screen.others.push_back({{-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080}});
        editor->add(0);
    }
    void pickAt(platform::ScreenPoint point) {
        editor->pickLocation();
        EXPECT_TRUE(overlay.visible);
        EXPECT_EQ(overlay.cursorDepth, 1);
        overlay.click(point);
    }
};

TEST_F(MouseLocationPickerTest, AClickIsMeasuredFromTheMovementsCorner) {
    pickAt({100, 50});
    EXPECT_EQ(overlay.shown.size(), 2u);
    EXPECT_FALSE(overlay.visible);
    EXPECT_EQ(overlay.cursorDepth, 0);
    EXPECT_EQ(movement(0).x, 100);
    EXPECT_EQ(movement(0).y, 50);
    EXPECT_EQ(row(0), "Click (Left) to 100,50 (TL)");

    editor->setOrigin("BR");
    pickAt({1280, 800});
    EXPECT_NEAR(movement(0).x, 0, 1);
    EXPECT_NEAR(movement(0).y, 0, 1);

    editor->setOrigin("TL");
    pickAt({-500.5, 100});
    EXPECT_EQ(movement(0).x, -500.5);
    EXPECT_EQ(row(0), "Click (Left) to -500,100 (TL)");
}

TEST_F(MouseLocationPickerTest, ThirtySecondsWithoutAClickCloseThePicker) {
    editor->pickLocation();
    loop.advanceBy(platform::seconds(MouseLocationPicker::timeoutSeconds - 1));
    EXPECT_TRUE(overlay.visible);
    loop.advanceBy(platform::seconds(1));
    EXPECT_FALSE(overlay.visible);
    EXPECT_EQ(overlay.cursorDepth, 0);
    EXPECT_EQ(overlay.pops, 1);
    EXPECT_EQ(movement(0).x, 0);
    EXPECT_EQ(movement(0).y, 0);
}

TEST_F(MouseLocationPickerTest, AClickThenTheTimeOutPopsOnce) {
    pickAt({10, 20});
    loop.advanceBy(platform::seconds(MouseLocationPicker::timeoutSeconds));
    EXPECT_EQ(overlay.pops, 1);
    EXPECT_EQ(overlay.cursorDepth, 0);
}

// In the window areas a click is measured from the front application's
// window as the window manager frames it; without one, from the display.
TEST_F(MouseLocationPickerTest, InAWindowAreaTheClickIsMeasuredFromTheFrontWindow) {
    auto workspace = platform::SimWorkspace::fromFixture(
        {{"front", 101}, {"apps", {{{"pid", 101}, {"id", "org.example.Alpha"}}}}});
    plugins::FrontApplicationRecord record;
    start({}, [&](std::int64_t system) {
        return plugins::workspaceTargetWindowFrame(*workspace, record, system);
    });
    editor->add(0);
    command.data = MouseEditor::withCoordSystem(command.data, 2);
    editor->refresh();
    pickAt({150, 120});
    EXPECT_EQ(movement(0).x, 150) << "no window yet: the display";
    platform::WorkspaceWindow window;
    window.id = 1;
    window.pid = 101;
    window.frame = {100, 100, 400, 300};
    workspace->addWindow(window);
    pickAt({150, 120});
    EXPECT_EQ(movement(0).x, 50);
    EXPECT_EQ(movement(0).y, 20);
    editor->setOrigin("BR");
    pickAt({450, 380});
    EXPECT_EQ(movement(0).x, 50);
    EXPECT_EQ(movement(0).y, 20);
}

// A movement deleted while the overlay is up gets nothing.
TEST_F(MouseLocationPickerTest, AMovementGoneAtClickTimeIsLeftAlone) {
    editor->pickLocation();
    editor->deleteSelected();
    overlay.click({10, 20});
    EXPECT_TRUE(editor->rows().isEmpty());
    EXPECT_FALSE(overlay.visible);
    EXPECT_EQ(overlay.cursorDepth, 0);
}

}  // namespace
}  // namespace qivra::editor
