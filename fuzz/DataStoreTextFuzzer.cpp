// Reads arbitrary bytes as a data store document, straight from the text as
// the application loads it. A read may fail, but never crash or hang; a store
// that reads from the text must be exactly the store its JSON tree reads as.
// Loading reads record by record: every record of a document that reads is
// kept, read or unread; the unread ones are written back byte for byte; and
// a document cut short gives the records before the cut.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "models/store/DataStoreReading.h"

namespace {

using namespace qivra;

// Whether each list of `part` begins with that of `whole`, unread entries too.
bool isPrefixOf(const DataStore& part, const DataStore& whole) {
    bool prefix = true;
    visitFields(part, [&](std::string_view key, const auto& field) {
        if constexpr (requires { field.unread(); }) {
            visitFields(whole, [&](std::string_view wholeKey, const auto& wholeField) {
                if constexpr (std::is_same_v<decltype(field), decltype(wholeField)>) {
                    if (wholeKey != key) return;
                    if (field.size() > wholeField.size() ||
                        field.unread().size() > wholeField.unread().size())
                        prefix = false;
                    for (std::size_t i = 0; prefix && i < field.size(); ++i)
                        prefix = field[i] == wholeField[i];
                    for (std::size_t i = 0; prefix && i < field.unread().size(); ++i)
                        prefix = field.unread()[i] == wholeField.unread()[i];
                }
            });
        }
    });
    return prefix;
}

// The unread entries' texts of both, list by list, are the same bytes.
bool sameUnreadText(const DataStore& a, const DataStore& b) {
    bool same = true;
    visitFields(a, [&](std::string_view key, const auto& field) {
        if constexpr (requires { field.unread(); }) {
            visitFields(b, [&](std::string_view otherKey, const auto& other) {
                if constexpr (std::is_same_v<decltype(field), decltype(other)>) {
                    if (otherKey != key) return;
                    same = same && field.unread().size() == other.unread().size();
                    for (std::size_t i = 0; same && i < field.unread().size(); ++i)
                        same = field.unread()[i].text == other.unread()[i].text;
                }
            });
        }
    });
    return same;
}

// The members of the top-level object as written, repeated keys counted.
std::optional<std::size_t> writtenMembers(std::string_view text) {
    try {
        coding::JsonReader reader(text);
        std::size_t count = 0;
        for (bool more = reader.beginObject(); more; more = reader.nextMember(), ++count)
            reader.skipValue();
        return count;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<DataStore> streamed;
    try {
        coding::JsonReader reader(text);
        DataStore store;
        coding::read(reader, store);
        reader.finish();
        streamed = std::move(store);
    } catch (const DecodingError&) {
    }
    std::optional<DataStore> tree;
    try {
        tree = coding::decodeValue<DataStore>(coding::parseJson(text));
    } catch (const DecodingError&) {
    }
    if (streamed && !(tree && *tree == *streamed)) std::abort();
    // The load itself gives the tree's answer either way.
    try {
        const DataStore loaded = DataStore::decodeDocument(text);
        if (!tree || !(loaded == *tree)) std::abort();
    } catch (const DecodingError&) {
        if (tree) std::abort();
    }

    const DataStoreReading read = readDataStore(text);
    // A document that reads whole loads whole, nothing set aside.
    if (tree && (!read.setAside.empty() || !(read.store == *tree))) std::abort();
    // What loading kept is written and read back the same, the unread
    // entries byte for byte.
    const std::string saved = read.store.encodeDocument();
    const DataStoreReading again = readDataStore(saved);
    if (!again.setAside.empty() || !(again.store == read.store) ||
        !sameUnreadText(again.store, read.store) || again.store.encodeDocument() != saved)
        std::abort();
    // Cut short, a document with each member written once gives the
    // records before the cut.
    if (read.setAside.empty() && size > 1 && writtenMembers(text) == Json::parse(text).size()) {
        const DataStoreReading cut = readDataStore(text.substr(0, data[0] % size));
        if (!isPrefixOf(cut.store, read.store)) std::abort();
    }
    return 0;
}
