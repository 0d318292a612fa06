#pragma once

#include <string>
#include <string_view>

#include "models/DataStore.h"

namespace qivra {

// The file form of the data document: pretty-printed JSON with sorted keys,
// UTF-8. Throws EncodingError for a value JSON cannot hold (NaN, infinity).
std::string encodeDataStoreDocument(const DataStore& store);

// Reads a document; throws DecodingError (or the JSON reader's error) when
// it is not a complete DataStore. The messages never quote the document's
// text, so they are safe to log.
DataStore decodeDataStoreDocument(std::string_view bytes);

}  // namespace qivra
