#include "plugins/files-system/NetworkCredentialStore.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "platform/text/Utf16.h"
#include "plugins/files-system/network/NetworkAddress.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra::plugins {

namespace {

std::string lowercased(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The first of `keys` that holds text (even empty), else the empty text.
std::string firstString(const AnyCodableMap& data, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (auto found = data.find(key); found != data.end()) {
            if (auto text = found->second.stringValue()) return *text;
        }
    }
    return {};
}

// The server of the account: the address without a password of its own.
std::string accountServer(const std::string& server) {
    if (auto split = network::passwordInAddress(server)) return split->address;
    return server;
}

// The password typed into the command: its password key (not the
// marker), else the one in the server address.
std::optional<std::string> typedPassword(const AnyCodableMap& data, const std::string& server) {
    auto password = NetworkCredentialStore::plainPassword(data);
    if (password && *password != SecretMarker::keychain) return password;
    if (auto split = network::passwordInAddress(server)) return split->password;
    return std::nullopt;
}

}  // namespace

std::string NetworkCredentialStore::account(std::string_view server, std::string_view username) {
    return "network." + lowercased(server) + "|" + lowercased(username);
}

std::optional<std::string> NetworkCredentialStore::plainPassword(const AnyCodableMap& data) {
    for (const char* key : {"password", "Password"}) {
        if (auto found = data.find(key); found != data.end()) {
            if (auto text = found->second.stringValue()) return text;
        }
    }
    for (const char* key : {"password", "Password"}) {
        if (auto found = data.find(key); found != data.end()) {
            if (auto bytes = found->second.dataValue()) {
                if (auto text = platform::utf16ToUtf8(*bytes)) return text;
                if (auto text = platform::utf16ToUtf8(*bytes, platform::Utf16Order::littleEndian))
                    return text;
            }
        }
    }
    return std::nullopt;
}

std::string NetworkCredentialStore::load(std::string_view server, std::string_view username) const {
    const auto result = store_.read(SecretMarker::service, account(server, username));
    return result.ok() ? result.secret : std::string();
}

void NetworkCredentialStore::save(std::string_view server, std::string_view username,
                                  std::string_view password) {
    store_.store(SecretMarker::service, account(server, username), password);
}

void NetworkCredentialStore::remove(std::string_view server, std::string_view username) {
    store_.remove(SecretMarker::service, account(server, username));
}

std::string NetworkCredentialStore::resolve(const AnyCodableMap& data) {
    const std::string server = firstString(data, {"server", "Server"});
    const std::string account = accountServer(server);
    const std::string username = firstString(data, {"username", "User"});
    if (const auto password = typedPassword(data, server)) {
        save(account, username, *password);
        return *password;
    }
    return load(account, username);
}

bool NetworkCredentialStore::holdsTypedPassword(const AnyCodableMap& data) {
    for (const char* key : {"server", "Server"})
        if (network::passwordInAddress(firstString(data, {key}))) return true;
    const auto password = plainPassword(data);
    return password && !password->empty() && *password != SecretMarker::keychain;
}

bool NetworkCredentialStore::migrate(AnyCodableMap& data) {
    for (const auto& [oldKey, newKey] :
         {std::pair{"Server", "server"}, std::pair{"Directory", "directory"},
          std::pair{"User", "username"}, std::pair{"Config", "locationName"}}) {
        auto old = data.find(oldKey);
        if (old != data.end() && !data.contains(newKey)) data.emplace(newKey, old->second);
    }
    const std::string server = firstString(data, {"server"});
    const auto password = typedPassword(data, server);
    if (!password || password->empty()) return false;
    if (!move_.moveIntoKeyring(account(accountServer(server), firstString(data, {"username"})),
                               *password))
        return false;
    // The addresses lose a password only when it is the one now kept.
    for (const char* key : {"server", "Server"}) {
        auto address = data.find(key);
        if (address == data.end() || !address->second.stringValue()) continue;
        const auto split = network::passwordInAddress(*address->second.stringValue());
        if (split && split->password == *password) address->second = AnyCodable(split->address);
    }
    data["password"] = AnyCodable(std::string(SecretMarker::keychain));
    data.erase("Password");
    return true;
}

}  // namespace qivra::plugins
