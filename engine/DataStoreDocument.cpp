#include "engine/DataStoreDocument.h"

#include "models/json/Coding.h"

namespace qivra {

std::string encodeDataStoreDocument(const DataStore& store) {
    // nlohmann::json keeps object keys sorted, which makes the file diffable
    // and stable from one save to the next.
    return coding::encode(store).dump(2) + "\n";
}

DataStore decodeDataStoreDocument(std::string_view bytes) {
    Json json;
    try {
        json = Json::parse(bytes);
    } catch (const Json::parse_error& error) {
        // The reader's own message quotes the text around the error, which
        // may hold a secret; say only where it went wrong.
        throw DecodingError("", "Not valid JSON (at byte " + std::to_string(error.byte) + ").");
    }
    return coding::decodeValue<DataStore>(json);
}

}  // namespace qivra
