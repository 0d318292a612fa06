// The application command's parameters read from a command's JSON: reading
// them never crashes.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "models/AnyCodable.h"
#include "plugins/apps-windows-ui/applications/ApplicationPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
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
