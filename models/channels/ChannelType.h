#pragma once

#include <array>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// The messaging services a remote channel can use. Stored by its text,
// compared exactly (case-sensitive); coding::fromRaw gives nothing for any
// other text.
enum class ChannelType { iMessage, whatsApp, telegram, slack, discord, signal, teams };

template <>
struct coding::RawCoding<ChannelType> {
    static constexpr std::string_view typeName = "ChannelType";
    static constexpr std::array<RawCase<ChannelType, std::string_view>, 7> cases{{
        {ChannelType::iMessage, "iMessage"},
        {ChannelType::whatsApp, "whatsApp"},
        {ChannelType::telegram, "telegram"},
        {ChannelType::slack, "slack"},
        {ChannelType::discord, "discord"},
        {ChannelType::signal, "signal"},
        {ChannelType::teams, "teams"},
    }};
};

}  // namespace qivra
