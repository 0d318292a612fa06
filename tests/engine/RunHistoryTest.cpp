#include "engine/RunHistory.h"

#include <gtest/gtest.h>

namespace qivra {
namespace {

using Item = ShortcutRunHistory::Item;

TEST(ShortcutRunHistory, ARepeatedItemMovesToTheFrontWithoutGrowing) {
    ShortcutRunHistory history;
    history.record(Item::shortcut(1));
    history.record(Item::shortcut(2));
    history.record(Item::shortcut(1));
    EXPECT_EQ(history.items, (std::vector{Item::shortcut(1), Item::shortcut(2)}));
    // The same identifier as a command is another item.
    history.record(Item::action(2));
    EXPECT_EQ(history.items, (std::vector{Item::action(2), Item::shortcut(1), Item::shortcut(2)}));
}

TEST(ShortcutRunHistory, KeepsTheTenMostRecent) {
    ShortcutRunHistory history;
    for (std::uint32_t id = 1; id <= 11; ++id)
        history.record(Item::shortcut(id));
    ASSERT_EQ(history.items.size(), 10u);
    EXPECT_EQ(history.item(0), Item::shortcut(11));
    EXPECT_EQ(history.item(9), Item::shortcut(2)) << "the first recorded is gone";
}

TEST(ShortcutRunHistory, IndexesOutsideTheItemsGiveNothing) {
    ShortcutRunHistory history;
    EXPECT_TRUE(history.isEmpty());
    EXPECT_EQ(history.item(0), std::nullopt);
    history.record(Item::action(4));
    EXPECT_EQ(history.item(-1), std::nullopt);
    EXPECT_EQ(history.item(1), std::nullopt);
    EXPECT_EQ(history.item(0), Item::action(4));
}

}  // namespace
}  // namespace qivra
