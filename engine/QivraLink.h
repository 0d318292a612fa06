#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/EntityID.h"

namespace qivra {

// One `qivra://` link as the product reads it, from the raw text: the
// scheme ("qivra" or "Qivra" only) and host checked as written, before
// anything could change their case; query items percent-decoded, "+" kept.
struct QivraLink {
    struct Item {
        std::string name;
        std::optional<std::string> value;  // absent without "="
    };
    std::string host;  // empty when the link has none
    std::vector<Item> items;

    // The value of the first item called `name`; absent when there is no
    // such item or it has no value.
    std::optional<std::string> first(std::string_view name) const;
};

// nullopt for another scheme, text that is no URL (blanks, control
// characters, a broken escape) or more than `maxLinkBytes`.
std::optional<QivraLink> parseQivraLink(std::string_view text);
inline constexpr std::size_t maxLinkBytes = 64 * 1024;

// A shortcut identifier written in decimal, with an optional leading "+";
// nullopt for anything else or a value beyond 32 bits.
std::optional<EntityID> parseLinkShortcutID(std::string_view text);

}  // namespace qivra
