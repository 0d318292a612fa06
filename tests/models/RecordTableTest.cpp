#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "models/store/DataStore.h"
#include "models/store/RecordLookup.h"
#include "models/store/RecordTable.h"

namespace qivra {
namespace {

struct Row {
    EntityID id;
    std::string name;
    friend bool operator==(const Row&, const Row&) = default;
};

// 70 rows: two full blocks and part of a third.
std::vector<Row> seventyRows() {
    std::vector<Row> rows;
    for (std::uint32_t id = 1; id <= 70; ++id)
        rows.push_back({EntityID(id), "Row " + std::to_string(id)});
    return rows;
}

std::vector<Row> contents(const RecordTable<Row>& table) {
    return {table.begin(), table.end()};
}

// The positions anyUnshared asks about: those where the two may differ.
std::set<std::size_t> unsharedPositions(const RecordTable<Row>& a, const RecordTable<Row>& b) {
    std::set<std::size_t> asked;
    anyUnshared(a, b, [&](std::size_t index) {
        asked.insert(index);
        return false;
    });
    return asked;
}

std::set<std::size_t> range(std::size_t from, std::size_t to) {
    std::set<std::size_t> positions;
    for (std::size_t index = from; index < to; ++index)
        positions.insert(index);
    return positions;
}

// Each edit gives the table exactly what it gives a std::vector, leaves a
// copy taken before it as it was, and makes only the blocks it touched the
// table's own.
TEST(RecordTableTest, AnEditChangesTheTableAsAListAndLeavesItsCopy) {
    struct Case {
        const char* edit;
        std::function<void(RecordTable<Row>&)> onTable;
        std::function<void(std::vector<Row>&)> onList;
        std::set<std::size_t> unshared;  // among the positions both still have
    };
    const auto renamed = [](Row& row) { row.name += " renamed"; };
    const std::vector<Case> cases{
        {"a row in the second block changed",
         [&](auto& table) { renamed(*store::firstWithID(table, EntityID(41))); },
         [&](auto& list) { renamed(list[40]); }, range(32, 64)},
        {"a row read through a const view",
         [](auto& table) { (void)std::as_const(table)[40]; },
         [](auto&) {},
         {}},
        {"a row appended",
         [](auto& table) {
             table.push_back({EntityID(99), "New"});
         },
         [](auto& list) {
             list.push_back({EntityID(99), "New"});
         },
         range(64, 70)},
        {"the last row removed", [](auto& table) { table.pop_back(); },
         [](auto& list) { list.pop_back(); }, range(64, 69)},
        {"a row inserted in the middle",
         [](auto& table) {
             table.insert(table.begin() + 40, Row{EntityID(99), "New"});
         },
         [](auto& list) {
             list.insert(list.begin() + 40, Row{EntityID(99), "New"});
         },
         range(32, 70)},
        {"two rows inserted at the front",
         [](auto& table) {
             const std::vector<Row> rows{{EntityID(98), "A"}, {EntityID(99), "B"}};
             table.insert(table.begin(), rows.begin(), rows.end());
         },
         [](auto& list) {
             const std::vector<Row> rows{{EntityID(98), "A"}, {EntityID(99), "B"}};
             list.insert(list.begin(), rows.begin(), rows.end());
         },
         range(0, 70)},
        {"rows erased across two blocks",
         [](auto& table) { table.erase(table.begin() + 30, table.begin() + 35); },
         [](auto& list) { list.erase(list.begin() + 30, list.begin() + 35); }, range(0, 65)},
        {"erase_if matching nothing",
         [](auto& table) { erase_if(table, [](const Row& row) { return row.id == EntityID(0); }); },
         [](auto&) {},
         {}},
        {"erase_if matching in the third block",
         [](auto& table) {
             erase_if(table, [](const Row& row) { return row.id.rawValue % 67 == 0; });
         },
         [](auto& list) {
             std::erase_if(list, [](const Row& row) { return row.id.rawValue % 67 == 0; });
         },
         range(64, 69)},
        {"resized down to a block boundary",
         [](auto& table) { table.resize(32); },
         [](auto& list) { list.resize(32); },
         {}},
        {"resized up", [](auto& table) { table.resize(72); }, [](auto& list) { list.resize(72); },
         range(64, 70)},
        {"sorted backwards through its iterators",
         [](auto& table) {
             std::sort(table.begin(), table.end(),
                       [](const Row& a, const Row& b) { return b.id < a.id; });
         },
         [](auto& list) {
             std::sort(list.begin(), list.end(),
                       [](const Row& a, const Row& b) { return b.id < a.id; });
         },
         range(0, 70)},
        {"emptied", [](auto& table) { table.clear(); }, [](auto& list) { list.clear(); }, {}},
    };
    for (const auto& edit : cases) {
        RecordTable<Row> table(seventyRows());
        const RecordTable<Row> copy = table;
        std::vector<Row> list = seventyRows();
        edit.onTable(table);
        edit.onList(list);
        EXPECT_EQ(contents(table), list) << edit.edit;
        EXPECT_EQ(table.size(), list.size()) << edit.edit;
        EXPECT_EQ(contents(copy), seventyRows()) << edit.edit;
        EXPECT_EQ(unsharedPositions(copy, table), edit.unshared) << edit.edit;
        EXPECT_EQ(table == RecordTable<Row>(list), true) << edit.edit;
        EXPECT_EQ(table == copy, list == seventyRows()) << edit.edit;
    }
}

// Copies read on other threads keep their rows while the table they came
// from is edited on this one, block after block.
TEST(RecordTableTest, CopiesReadOnOtherThreadsKeepTheirRows) {
    RecordTable<Row> table(seventyRows());
    const RecordTable<Row> before = table;
    std::atomic<bool> editing = true;
    std::atomic<int> wrongReads = 0;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 2; ++reader)
        readers.emplace_back([copy = before, &editing, &wrongReads] {
            do {
                for (std::size_t index = 0; index < copy.size(); ++index)
                    if (copy[index].name != "Row " + std::to_string(index + 1)) ++wrongReads;
            } while (editing);
        });
    for (int round = 0; round < 200; ++round) {
        const RecordTable<Row> snapshot = table;  // as the engine's workers get it
        for (std::size_t index = 0; index < table.size(); index += 7)
            table[index].name = "Edit " + std::to_string(round);
        EXPECT_NE(snapshot, table);
    }
    editing = false;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrongReads, 0);
    EXPECT_EQ(contents(before), seventyRows());
}

// A store of several blocks per kind writes and reads exactly as lists did.
TEST(RecordTableTest, AStoreOfManyBlocksReadsBackAsWritten) {
    DataStore store;
    for (int i = 0; i < 70; ++i) {
        const EntityID id = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = id, .name = "Shortcut " + std::to_string(i)});
        store.linkLauncher({store.nextLauncher(), DateTrigger{}}, id);
    }
    const std::string text = store.encodeDocument();
    EXPECT_EQ(DataStore::decodeDocument(text), store);
    const Json tree = Json::parse(text);
    EXPECT_EQ(tree.at("shortcuts").size(), 70u);
    EXPECT_EQ(tree.at("shortcuts")[69].at("name"), "Shortcut 69");
    EXPECT_EQ(coding::decodeValue<DataStore>(tree), store);
    Json written;
    to_json(written, store.launchers);
    EXPECT_EQ(written, tree.at("launchers"));
}

}  // namespace
}  // namespace qivra
