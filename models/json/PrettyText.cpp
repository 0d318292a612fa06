#include "models/json/PrettyText.h"

namespace qivra::coding {

std::string prettyText(const Json& document, std::string_view what) {
    try {
        return document.dump(2);
    } catch (const nlohmann::json::exception& error) {
        throw EncodingError(std::string(what) + " cannot be written: " + error.what());
    }
}

}  // namespace qivra::coding
