#include "models/store/DataStoreReading.h"

#include <map>
#include <optional>
#include <type_traits>

namespace qivra {

namespace {

std::string partName(std::string_view key) {
    static const std::map<std::string_view, std::string_view> names{
        {"actions", "the commands"},    {"shortcuts", "the shortcuts"},
        {"launchers", "the launchers"}, {"contexts", "the contexts"},
        {"menus", "the menus"},         {"palettes", "the palettes"},
        {"preferences", "the settings"}};
    if (const auto found = names.find(key); found != names.end()) return std::string(found->second);
    if (key.starts_with("next")) return "the numbering of new records (" + std::string(key) + ")";
    return "the unknown part \u201C" + std::string(key) + "\u201D";
}

}  // namespace

DataStoreReading readDataStore(std::string_view text) {
    DataStoreReading out;
    // By key, as in a tree the last of two equal keys counts.
    std::map<std::string, std::string> failed;
    std::optional<SetAsidePart> brokeOff;
    // None when the first token already is not JSON.
    std::optional<coding::JsonReader> reader;
    try {
        reader.emplace(text);
        for (bool more = reader->beginObject(); more; more = reader->nextMember()) {
            const std::string key(reader->key());
            failed.erase(key);
            bool known = false;
            visitFields(out.store, [&](std::string_view name, auto& field) {
                if (known || name != key) return;
                known = true;
                if (auto passed = coding::readOrPass(*reader, field)) {
                    field = std::remove_reference_t<decltype(field)>{};
                    failed[key] = passed->error.what();
                }
            });
            if (!known) {
                reader->skipValue();
                failed[key] = "This version does not know it.";
            }
        }
        reader->finish();
    } catch (const DecodingError& error) {
        if (reader && !reader->broken()) {
            out.setAside.push_back({"the whole file", error.what()});
            return out;
        }
        brokeOff = SetAsidePart{
            "the file from line " + std::to_string(reader ? reader->line() : 1) + " on",
            error.what()};
    }
    for (const auto& [key, reason] : failed)
        out.setAside.push_back({partName(key), reason});
    if (brokeOff) out.setAside.push_back(std::move(*brokeOff));
    return out;
}

std::size_t unreadCount(const DataStore& store) {
    std::size_t count = 0;
    visitFields(store, [&](std::string_view, const auto& field) {
        if constexpr (requires { field.unread(); }) count += field.unread().size();
    });
    return count;
}

}  // namespace qivra
