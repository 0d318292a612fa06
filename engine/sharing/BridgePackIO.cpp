#include "engine/sharing/BridgePackIO.h"

#include <array>
#include <unordered_set>

#include "engine/sharing/Renumbering.h"
#include "models/json/Fields.h"
#include "platform/files/BoundedRead.h"
#include "platform/random/SecureRandom.h"
#include "platform/text/Counted.h"

namespace qivra::BridgePackIO {

namespace {

constexpr std::uint32_t firstRandomID = 10000;

// Random identifiers in [10000, 2^32 - 1] that are not in `used` yet.
class RandomIdentifiers {
public:
    RandomIdentifiers(const DataStore& store, const RandomSource& random) : random_(random) {
        auto add = [this](const auto& records) {
            for (const auto& record : records)
                used_.insert(record.id.rawValue);
        };
        add(store.shortcuts);
        add(store.actions);
        add(store.launchers);
        add(store.contexts);
    }

    EntityID next() {
        for (;;) {
            std::array<std::byte, 4> bytes{};
            if (random_)
                random_(bytes);
            else
                platform::fillSecureRandom(bytes);
            std::uint32_t value = 0;
            for (const std::byte b : bytes)
                value = (value << 8) | static_cast<std::uint32_t>(b);
            // Rejecting the values below the range keeps the draw uniform.
            if (value >= firstRandomID && used_.insert(value).second) return EntityID(value);
        }
    }

private:
    const RandomSource& random_;
    std::unordered_set<std::uint32_t> used_;
};

}  // namespace

std::string InstallReport::summary() const {
    return packName + " v" + packVersion + ": " +
           platform::counted(shortcutsInstalled, "shortcut") + ", " +
           platform::counted(actionsInstalled, "action") + ", " +
           platform::counted(triggersInstalled, "trigger") + " installed.";
}

std::string exportPack(const BridgePack& pack) {
    return coding::documentText(pack, "The bridge pack");
}

BridgePack load(std::string_view bytes) {
    if (bytes.size() > maxPackBytes)
        throw DecodingError(
            "", "The bridge pack is larger than " + std::to_string(maxPackBytes) + " bytes.");
    return coding::decodeValue<BridgePack>(coding::parseJson(bytes));
}

BridgePack loadFile(const std::filesystem::path& file) {
    return load(platform::readFileUpToOrThrow(file, maxPackBytes));
}

InstallReport install(const BridgePack& pack, DataStore& store, const RandomSource& random) {
    RandomIdentifiers identifiers(store, random);
    auto fresh = [&] { return identifiers.next(); };
    const DataStore& incoming = pack.dataStore;
    Renumbering ids;
    addRenumbered(incoming.actions, store.actions, fresh, &ids.actions);
    addRenumbered(incoming.contexts, store.contexts, fresh, &ids.contexts);
    addRenumbered(incoming.launchers, store.launchers, fresh, &ids.launchers);
    const std::size_t firstShortcut = store.shortcuts.size();
    addRenumbered(incoming.shortcuts, store.shortcuts, fresh, nullptr);
    for (std::size_t i = firstShortcut; i < store.shortcuts.size(); ++i)
        ids.rewriteShortcut(store.shortcuts[i]);

    auto count = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
    return {pack.manifest.name,
            pack.manifest.version,
            count(incoming.shortcuts),
            count(incoming.actions),
            count(incoming.launchers),
            count(incoming.contexts),
            ids.dropped};
}

}  // namespace qivra::BridgePackIO
