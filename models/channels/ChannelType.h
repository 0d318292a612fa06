#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// The messaging services a remote channel can use. Stored by its text,
// compared exactly (case-sensitive).
enum class ChannelType { iMessage, whatsApp, telegram, slack, discord, signal, teams };

inline constexpr std::array<coding::RawCase<ChannelType, std::string_view>, 7> channelTypeCases{{
    {ChannelType::iMessage, "iMessage"},
    {ChannelType::whatsApp, "whatsApp"},
    {ChannelType::telegram, "telegram"},
    {ChannelType::slack, "slack"},
    {ChannelType::discord, "discord"},
    {ChannelType::signal, "signal"},
    {ChannelType::teams, "teams"},
}};

std::string_view rawValue(ChannelType type);
// Nothing for a text that is no case.
std::optional<ChannelType> channelTypeFromRawValue(std::string_view text);

void to_json(Json& out, ChannelType type);
void from_json(const Json& in, ChannelType& type);

}  // namespace qivra
