#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// An absolute URL taken apart. `path` has its percent escapes decoded.
struct Url {
    std::string text;    // as given
    std::string scheme;  // lower case
    std::string host;    // lower case, IPv6 without brackets; empty for file URLs
    std::string path;
};

// Parses an absolute URL with a scheme; nullopt for anything else
// (relative references, spaces, malformed hosts).
std::optional<Url> parseUrl(std::string_view text);

// An absolute http or https URL with a host; nullopt otherwise.
std::optional<Url> parseHttpUrl(std::string_view text);

// "localhost", 127.0.0.0/8 and ::1: traffic that never leaves this computer.
bool isLoopbackHost(std::string_view host);

// Whether a request to `url` keeps its headers private on the way: https, or
// any scheme to a loopback host.
bool isPrivateChannel(const Url& url);

// Percent-encodes every byte outside the characters a URL path allows
// unescaped (unreserved, sub-delims, ":", "@" and "/").
std::string percentEncodePath(std::string_view text);

}  // namespace qivra::platform
