// Reads arbitrary bytes as a bridge pack and installs it into a fixed store:
// the old records stay exactly as they were, and no identifier is taken
// twice within a kind or across the four kinds a pack adds.

#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "engine/sharing/BridgePackIO.h"

namespace {

using namespace qivra;

void check(bool condition) {
    if (!condition) std::abort();
}

DataStore fixedStore() {
    DataStore store;
    for (std::uint32_t id : {1u, 10000u, 4294967294u}) {
        store.actions.push_back({id, "command", "KeyboardShortcut", {}, std::nullopt});
        Shortcut shortcut;
        shortcut.id = id + 1;
        store.shortcuts.push_back(shortcut);
    }
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DataStore original = fixedStore();
    BridgePack pack;
    try {
        pack = BridgePackIO::load(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const DecodingError&) {
        return 0;
    }
    DataStore store = original;
    // A deterministic source keeps runs reproducible.
    std::uint32_t state = 2463534242u;
    BridgePackIO::install(pack, store, [&](std::span<std::byte> out) {
        for (auto& byte : out) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = static_cast<std::byte>(state);
        }
    });
    check(std::equal(original.actions.begin(), original.actions.end(), store.actions.begin()));
    check(
        std::equal(original.shortcuts.begin(), original.shortcuts.end(), store.shortcuts.begin()));
    check(store.menus == original.menus && store.nextActionID == original.nextActionID);
    std::unordered_set<std::uint32_t> ids;
    auto take = [&](const auto& records) {
        for (const auto& record : records)
            check(ids.insert(record.id.rawValue).second);
    };
    take(store.actions);
    take(store.shortcuts);
    take(store.launchers);
    take(store.contexts);
    return 0;
}
