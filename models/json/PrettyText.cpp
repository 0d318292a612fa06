#include "models/json/PrettyText.h"

namespace qivra::coding {

std::string prettyText(const Json& document, std::string_view what, std::size_t expectedSize) {
    std::string text;
    text.reserve(expectedSize + expectedSize / 8);
    try {
        nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(text),
                                                      ' ', Json::error_handler_t::strict);
        serializer.dump(document, true, false, 2);
        return text;
    } catch (const nlohmann::json::exception& error) {
        throw EncodingError(std::string(what) + " cannot be written: " + error.what());
    }
}

}  // namespace qivra::coding
