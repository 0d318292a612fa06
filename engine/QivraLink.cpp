#include "engine/QivraLink.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/PercentEncoding.h"
#include "platform/text/UrlText.h"
#include "platform/text/WholeNumber.h"

namespace qivra {

std::optional<std::string> QivraLink::first(std::string_view name) const {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const Item& item) { return item.name == name; });
    if (found == items.end()) return std::nullopt;
    return found->value;
}

std::optional<QivraLink> parseQivraLink(std::string_view text) {
    if (text.size() > maxLinkBytes) return std::nullopt;
    if (!platform::isURLText(text)) return std::nullopt;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto scheme = text.substr(0, colon);
    if (scheme != "qivra" && scheme != "Qivra") return std::nullopt;
    std::string_view rest = text.substr(colon + 1);
    rest = rest.substr(0, rest.find('#'));

    QivraLink link;
    std::string_view query;
    const auto question = rest.find('?');
    if (question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        link.host = std::string(rest.substr(0, rest.find('/')));
    }
    if (question == std::string_view::npos) return link;
    while (true) {
        const auto amp = query.find('&');
        const auto piece = query.substr(0, amp);
        QivraLink::Item item;
        const auto equals = piece.find('=');
        const auto name = platform::percentDecoded(piece.substr(0, equals));
        if (!name) return std::nullopt;
        item.name = *name;
        if (equals != std::string_view::npos) {
            auto value = platform::percentDecoded(piece.substr(equals + 1));
            if (!value) return std::nullopt;
            item.value = std::move(*value);
        }
        link.items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return link;
}

std::optional<EntityID> parseLinkShortcutID(std::string_view text) {
    const auto value = platform::wholeNumber<std::uint32_t>(text);
    if (!value) return std::nullopt;
    return EntityID(*value);
}

}  // namespace qivra
