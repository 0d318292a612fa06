#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include "editor/shell/EditorNavigation.h"
#include "tests/editor/EditorWindowMenus.h"

namespace qivra::editor {
namespace {

// The Palettes tab of the whole editor window, offscreen, worked through
// its controls.
class PaletteViewsTest : public testing::EditorWindowMenusFixture {
protected:
    QQuickWindow& openPalettes(const DataStore& store) {
        auto& window = openWindow(store);
        host->viewModel()->setSelectedTab(static_cast<int>(MainTab::palettes));
        settle();
        return window;
    }
    // Keys typed over the whole text of the field `name`.
    void typeOver(const QString& name, const char* typed) {
        auto* field = item(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        field->forceActiveFocus();
        QMetaObject::invokeMethod(field, "selectAll");
        for (const char* key = typed; *key; ++key)
            QTest::keyClick(host->window(), *key);
        settle();
    }
};

TEST_F(PaletteViewsTest, TheTabAddsAPaletteAndItsEditorWritesTheStore) {
    openPalettes({});
    ASSERT_NE(item("palettesWorkspace"), nullptr);
    EXPECT_TRUE(item("palettesWorkspace")->isVisible());
    EXPECT_FALSE(item("deletePaletteButton")->isEnabled());
    press("addPaletteButton");
    ASSERT_EQ(engine->dataStore->palettes.size(), 1u);
    EXPECT_TRUE(item("deletePaletteButton")->isEnabled());

    auto* name = item("paletteNameField");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->property("text").toString(), "New Palette");
    const struct {
        const char* field;
        const char* typed;
        std::optional<std::string> location;
    } cases[] = {
        {"locationXField", "250", "250,32"},
        {"locationYField", "40", "250,40"},
        {"locationYField", "x", "250,40"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(typeOver(c.field, c.typed));
        EXPECT_EQ(engine->dataStore->palettes[0].location, c.location) << c.typed;
    }
    press("pickLocationButton");
    EXPECT_TRUE(host->viewModel()->paletteDetail()->pickerShown());
    // The picker takes the keyboard when the window system activates it.
    const auto pickerFocused = [&] {
        return QGuiApplication::focusWindow() && QGuiApplication::focusWindow() != host->window();
    };
    for (int turn = 0; turn < 500 && !pickerFocused(); ++turn)
        QTest::qWait(5);
    ASSERT_TRUE(pickerFocused());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(host->viewModel()->paletteDetail()->pickerShown());
    EXPECT_EQ(engine->dataStore->palettes[0].location, "250,40");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The first click of a double-click selects the row, which stays the same
// row, so the second click opens the command.
TEST_F(PaletteViewsTest, ADoubleClickOnACommandRowOpensItsCommand) {
    DataStore store;
    const EntityID greet = store.nextAction();
    store.actions.push_back({greet, "Say Hi", "MessageShortcut"});
    store.palettes.push_back(store.makePalette(
        "Work", {{PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, greet}}}));
    openPalettes(store);
    host->viewModel()->paletteList()->select(1);
    settle();
    auto& detail = *host->viewModel()->paletteDetail();
    auto* row = item("paletteItemRow0");
    ASSERT_NE(row, nullptr);
    // The lower pane is laid out in stages.
    for (int turn = 0; turn < 500 && row->width() == 0; ++turn)
        QTest::qWait(5);
    ASSERT_GT(row->width(), 0);
    // On the name, right of the check box.
    const QPoint name = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    const QPointer<QQuickItem> clicked = row;
    QTest::mouseClick(host->window(), Qt::LeftButton, {}, name);
    settle();
    EXPECT_EQ(detail.selectedItem(), 0);
    EXPECT_TRUE(detail.sheetKey().isEmpty()) << "one click selects only";
    EXPECT_TRUE(clicked && item("paletteItemRow0") == clicked)
        << "the selection keeps the row, which so sees both clicks of a double-click";
    QTest::mouseDClick(host->window(), Qt::LeftButton, {}, name);
    settle();
    EXPECT_EQ(detail.sheetKey(), "edit-" + QString::number(greet.rawValue));
    EXPECT_EQ(engine->dataStore->palettes[0].items[0].isActive, true) << "the clicks flip nothing";
    detail.closeSheet();
    settle();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST_F(PaletteViewsTest, TheLocationFieldsTakeOnlyIntegersInTheUsersNumberFormat) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DataStore store;
    store.palettes.push_back(store.makePalette("Work", {}));
    openPalettes(store);
    host->viewModel()->paletteList()->select(1);
    settle();
    const struct {
        const char* field;
        const char* typed;
        QString shown;
        std::optional<std::string> location;
    } cases[] = {
        {"locationXField", "1.250", "1.250", "1250,32"},
        {"locationXField", "1,5x", "15", "15,32"},
        {"locationYField", "-7", "-7", "15,-7"},
        {"locationYField", "e3", "3", "15,3"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(typeOver(c.field, c.typed));
        EXPECT_EQ(item(c.field)->property("text").toString(), c.shown) << c.typed;
        EXPECT_EQ(engine->dataStore->palettes[0].location, c.location) << c.typed;
    }
    QLocale::setDefault(before);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
