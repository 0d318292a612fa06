#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "editor/menus/MenuListViewModel.h"
#include "editor/palettes/PaletteListViewModel.h"
#include "editor/shell/EditorNavigation.h"
#include "tests/editor/OpenEditorWindow.h"

namespace qivra::editor {
namespace {

// Two menus after the main menu and two palettes, each with one entry.
DataStore recordsStore() {
    DataStore store;
    store.ensureMainMenu();
    for (const char* name : {"Tools", "Mail"})
        store.menus.push_back(
            store.makeMenu(name, {{MenuItemType::separator, true, MenuItemParams::separator()}}));
    for (const char* name : {"Board", "Keys"})
        store.palettes.push_back(store.makePalette(name, {PaletteItem{}}));
    return store;
}

// The Menus and Palettes tabs of the whole editor window, offscreen: made
// when first chosen, the table and the shown record's name first, its
// editor between frames; rows answer the pointer.
class RecordTabsTest : public testing::OpenEditorWindowFixture {
protected:
    enum LoaderStatus { null = 0, ready = 1, loading = 2 };
    static int status(QQuickItem* loader) { return loader->property("status").toInt(); }
    static QPoint centre(QQuickItem* item, double across = 0.5) {
        return item->mapToScene(QPointF(item->width() * across, item->height() / 2)).toPoint();
    }
    // Clicks where `place()` finds a place in what the window draws now
    // (its layouts done), then lets the window settle.
    void click(Qt::MouseButton button, const std::function<QPoint()>& place) {
        (void)host->window()->grabWindow();
        QTest::mouseClick(host->window(), button, {}, place());
        settle();
    }
    // The centre of row `index` of the list named `rows`, in the window.
    QPoint rowCentre(const QString& rows, int index) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(item(rows), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, index));
        return row ? centre(row, 0.6) : QPoint();
    }
};

TEST_F(RecordTabsTest, ATabIsMadeWhenFirstChosenAndItsRecordsEditorBetweenFrames) {
    const struct {
        MainTab tab;
        const char* workspace;
        const char* rows;
        const char* nameField;
        const char* body;
        const char* firstName;
        const char* secondName;
    } cases[] = {
        {MainTab::menus, "menusWorkspace", "menuRows", "menuNameField", "menuDetailBody", "Tools",
         "Mail"},
        {MainTab::palettes, "palettesWorkspace", "paletteRows", "paletteNameField",
         "paletteDetailBody", "Board", "Keys"},
    };
    auto& window = openWindow(recordsStore());
    auto& view = *host->viewModel();
    view.menuList()->select(engine->dataStore->menus[1].id.rawValue);
    view.paletteList()->select(engine->dataStore->palettes[0].id.rawValue);
    const auto selected = [&](MainTab tab) {
        return tab == MainTab::menus ? view.menuList()->selectedIDValue()
                                     : view.paletteList()->selectedIDValue();
    };
    // Row 0 of the menus is the main menu.
    const auto rowOf = [](MainTab tab, int record) {
        return tab == MainTab::menus ? record + 1 : record;
    };
    const auto firstEntryActive = [&](MainTab tab) {
        return tab == MainTab::menus ? engine->dataStore->menus[1].items[0].isActive
                                     : engine->dataStore->palettes[0].items[0].isActive;
    };
    const auto entrySelected = [&](MainTab tab) {
        QObject* detail =
            tab == MainTab::menus ? static_cast<QObject*>(view.menuDetail()) : view.paletteDetail();
        return detail->property("removeItemEnabled").toBool();
    };
    const auto idOf = [&](MainTab tab, int record) -> qint64 {
        const auto at = static_cast<std::size_t>(record);
        return tab == MainTab::menus ? engine->dataStore->menus[at + 1].id.rawValue
                                     : engine->dataStore->palettes[at].id.rawValue;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workspace);
        auto* workspace = item(c.workspace);
        ASSERT_NE(workspace, nullptr);
        EXPECT_EQ(status(workspace), null) << "nothing of a tab not yet chosen";

        view.setSelectedTab(static_cast<int>(c.tab));
        EXPECT_EQ(status(workspace), loading) << "made between frames, not in the choosing turn";
        settle();
        ASSERT_EQ(status(workspace), ready);
        EXPECT_TRUE(workspace->isVisible());
        auto* name = item(c.nameField);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->property("text").toString(), c.firstName);
        auto* body = item(c.body);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(status(body), ready);
        EXPECT_TRUE(body->isVisible());

        // A click on an entry's box flips it and leaves the selection; one
        // beside it selects the entry. (Rows are made anew on each change.)
        const auto box = [&] { return testing::QmlWindows::findItem(workspace, "activeBox"); };
        ASSERT_NE(box(), nullptr);
        click(Qt::LeftButton, [&] { return centre(box()); });
        EXPECT_FALSE(firstEntryActive(c.tab));
        EXPECT_FALSE(entrySelected(c.tab));
        click(Qt::LeftButton, [&] { return centre(box()->parentItem()); });
        EXPECT_FALSE(firstEntryActive(c.tab));
        EXPECT_TRUE(entrySelected(c.tab));

        // A click selects the row under it; a right click selects its row
        // before its menu opens.
        click(Qt::LeftButton, [&] { return rowCentre(c.rows, rowOf(c.tab, 1)); });
        EXPECT_EQ(selected(c.tab), idOf(c.tab, 1));
        EXPECT_EQ(name->property("text").toString(), c.secondName);
        click(Qt::RightButton, [&] { return rowCentre(c.rows, rowOf(c.tab, 0)); });
        EXPECT_EQ(selected(c.tab), idOf(c.tab, 0));
        QTest::keyClick(&window, Qt::Key_Escape);
        settle();
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
