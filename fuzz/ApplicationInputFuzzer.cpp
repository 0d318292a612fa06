// The Exec line of a desktop entry (which may come from any installed
// package) and the application command's parameters read from a command's
// JSON: neither may crash, and no program is ever an empty word.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "models/AnyCodable.h"
#include "platform/linux/DesktopEntries.h"
#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qivra::platform::DesktopEntry entry;
    entry.id = "fuzz";
    entry.file = "/tmp/fuzz.desktop";
    entry.name = "Fuzz";
    entry.icon = "fuzz";
    entry.exec = text;
    if (const auto arguments =
            qivra::platform::execArguments(entry, {"/tmp/a b", "file:///tmp/%41"}))
        if (arguments->empty() || arguments->front().empty()) __builtin_trap();

    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object()) {
        qivra::AnyCodableMap parameters;
        try {
            for (const auto& [key, value] : json.items())
                parameters[key] = value.get<qivra::AnyCodable>();
        } catch (const std::exception&) {
            return 0;
        }
        qivra::plugins::ApplicationPlugin::resolvedCommand(parameters);
    }
    return 0;
}
