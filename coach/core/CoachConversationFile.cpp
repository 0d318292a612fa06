#include "coach/core/CoachConversationFile.h"

#include <nlohmann/json.hpp>

#include "coach/core/CoachJson.h"
#include "coach/core/CoachText.h"
#include "platform/text/JsonNesting.h"

namespace tovira::CoachConversationFile {

std::vector<CoachConversation> decode(std::string_view bytes) {
    if (bytes.size() > maxBytes) throw DecodingError("the file is larger than 64 MiB");
    if (!isValidUtf8(bytes)) throw DecodingError("the file is not UTF-8 text");
    if (qivra::platform::jsonNestsDeeperThan(bytes, maxNestingDepth)) {
        throw DecodingError("the data is nested too deeply");
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& error) {
        throw DecodingError(std::string("the data isn't valid JSON: ") + error.what());
    }
    return decodeValue<std::vector<CoachConversation>>(parsed);
}

std::string encode(const std::vector<CoachConversation>& conversations) {
    return nlohmann::json(conversations).dump();
}

}  // namespace tovira::CoachConversationFile
