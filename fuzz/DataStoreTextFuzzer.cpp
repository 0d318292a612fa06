// Reads arbitrary bytes as a data store document, straight from the text as
// the application loads it. A read may fail, but never crash or hang; a store
// that reads from the text must be exactly the store its JSON tree reads as.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "models/store/DataStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qivra;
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
    return 0;
}
