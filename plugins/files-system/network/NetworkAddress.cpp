#include "plugins/files-system/network/NetworkAddress.h"

#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"
#include "platform/text/UrlText.h"

namespace qivra::plugins::network {

namespace {

constexpr std::string_view defaultScheme = "smb://";

// Where the authority of a URL text starts and ends ("scheme://" then up
// to "/", "?" or "#"); nothing without "//".
struct Authority {
    std::size_t begin;
    std::size_t end;
};

std::optional<Authority> authorityOf(std::string_view url) {
    const auto scheme = platform::urlScheme(url);
    if (!scheme) return std::nullopt;
    const std::size_t afterScheme = scheme->size() + 1;
    if (url.substr(afterScheme, 2) != "//") return std::nullopt;
    const std::size_t begin = afterScheme + 2;
    std::size_t end = url.find_first_of("/?#", begin);
    if (end == std::string_view::npos) end = url.size();
    return Authority{begin, end};
}

std::string withScheme(std::string text) {
    if (!platform::urlScheme(text)) return std::string(defaultScheme) + text;
    return text;
}

}  // namespace

std::string joinServer(std::string_view server, std::string_view directory) {
    std::string address = platform::trimmedWhitespace(server);
    std::string share = platform::trimmedWhitespace(directory);
    const std::size_t first = share.find_first_not_of('/');
    share = first == std::string::npos ? std::string() : share.substr(first);
    share.erase(share.find_last_not_of('/') + 1);
    if (address.empty()) return {};
    address = withScheme(std::move(address));
    if (share.empty()) return address;
    if (!address.ends_with('/')) address += '/';
    return address + share;
}

std::string hostOf(std::string_view url) {
    const auto authority = authorityOf(url);
    if (!authority) return {};
    std::string_view host = url.substr(authority->begin, authority->end - authority->begin);
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    if (host.starts_with('[')) {
        const auto close = host.find(']');
        return close == std::string_view::npos ? std::string()
                                               : std::string(host.substr(0, close + 1));
    }
    if (const auto colon = host.find(':'); colon != std::string_view::npos)
        host = host.substr(0, colon);
    return std::string(host);
}

std::optional<std::string> mountURL(std::string_view address) {
    std::string text = platform::trimmedWhitespace(address);
    if (text.empty()) return std::nullopt;
    if (!platform::isURLText(text)) return std::nullopt;
    text = withScheme(std::move(text));
    if (!platform::isURLText(text) || hostOf(text).empty()) return std::nullopt;
    return text;
}

std::optional<AddressPassword> passwordInAddress(std::string_view address) {
    const auto authority = authorityOf(address);
    if (!authority) return std::nullopt;
    const std::string_view part =
        address.substr(authority->begin, authority->end - authority->begin);
    const auto at = part.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const auto colon = part.substr(0, at).find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view password = part.substr(colon + 1, at - colon - 1);
    std::string stripped(address.substr(0, authority->begin + colon));
    stripped += address.substr(authority->begin + at);
    return AddressPassword{std::move(stripped),
                           platform::percentDecoded(password).value_or(std::string(password))};
}

}  // namespace qivra::plugins::network
