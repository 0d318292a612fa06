#include "models/channels/ChannelType.h"

namespace qivra {

std::string_view rawValue(ChannelType type) {
    return coding::rawValue(type, channelTypeCases);
}

std::optional<ChannelType> channelTypeFromRawValue(std::string_view text) {
    return coding::caseForRaw(text, channelTypeCases);
}

void to_json(Json& out, ChannelType type) {
    out = std::string(rawValue(type));
}

void from_json(const Json& in, ChannelType& type) {
    type = coding::decodeRaw(in, channelTypeCases, "ChannelType");
}

}  // namespace qivra
