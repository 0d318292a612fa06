#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::plugins::network {

// A server address as typed into a mount command, taken apart. The text
// is outside input: anything that is no URL text is refused, never guessed.

// The server and the share joined into one address: both trimmed, the
// share also of "/" at its ends; "smb://" in front of a server without a
// scheme; one "/" between them. Empty for an empty server.
std::string joinServer(std::string_view server, std::string_view directory);

// The address to mount: trimmed, "smb://" in front when it has no scheme;
// nothing when it is no URL text or names no host.
std::optional<std::string> mountURL(std::string_view address);

// The host of a URL text ("" when it has none).
std::string hostOf(std::string_view url);

// An address with a password in it ("smb://bob:secret@host/share"): the
// address without it ("smb://bob@host/share") and the password.
struct AddressPassword {
    std::string address;
    std::string password;
};
std::optional<AddressPassword> passwordInAddress(std::string_view address);

}  // namespace qivra::plugins::network
