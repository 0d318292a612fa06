#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace tovira {

// Which on-device model a model identifier names.
struct AppleOnDeviceRoute {
    enum class Kind { adapterName, adapterFile, general, contentTagging };
    Kind kind = Kind::general;
    std::string value;  // the adapter's name or file path

    static AppleOnDeviceRoute general() { return {Kind::general, {}}; }
    static AppleOnDeviceRoute contentTagging() { return {Kind::contentTagging, {}}; }
    static AppleOnDeviceRoute adapterName(std::string name) {
        return {Kind::adapterName, std::move(name)};
    }
    static AppleOnDeviceRoute adapterFile(std::string path) {
        return {Kind::adapterFile, std::move(path)};
    }
    bool operator==(const AppleOnDeviceRoute&) const = default;
};

struct AppleOnDeviceRouting {
    // "~/" identifiers are resolved against `home`.
    static AppleOnDeviceRoute route(std::string_view model, const std::filesystem::path& home);
    // ... against the user's home folder.
    static AppleOnDeviceRoute route(std::string_view model);
};

}  // namespace tovira
