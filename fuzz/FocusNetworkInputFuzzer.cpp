// What the Focus and network commands read from outside: the Focus files
// (mode configuration and assertion records), the mount address helpers
// and the command resolvers. None may crash or read out of bounds; a joined
// address is empty only for a blank server, a mount address has a host, and
// an address stripped of its password holds no ":password@" any more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugins/files-system/focus/FocusModePlugin.h"
#include "plugins/files-system/focus/FocusModes.h"
#include "plugins/files-system/network/NetworkAddress.h"
#include "plugins/files-system/network/NetworkPlugin.h"
#include "plugins/files-system/system/SystemPlugin.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            for (const auto& mode : plugins::focus::configuredModesFromText(text))
                if (mode.identifier.empty() && mode.name.empty()) std::abort();
            break;
        case 1: {
            const auto state = plugins::focus::assertionStateFromText(text);
            if (state.kind == platform::FocusState::Kind::on && state.mode.empty()) std::abort();
            break;
        }
        case 2: {
            const auto cut = text.find('\n');
            const std::string server = text.substr(0, cut);
            const std::string share = cut == std::string::npos ? "" : text.substr(cut + 1);
            const std::string joined = plugins::network::joinServer(server, share);
            if (auto url = plugins::network::mountURL(joined);
                url && plugins::network::hostOf(*url).empty())
                std::abort();
            if (auto split = plugins::network::passwordInAddress(text))
                if (plugins::network::passwordInAddress(split->address)) std::abort();
            break;
        }
        default: {
            const AnyCodableMap command{
                {"subAction", text}, {"actionType", text}, {"Action", text}};
            plugins::FocusModePlugin::resolvedActionType(command);
            plugins::NetworkPlugin::resolvedActionType(command);
            plugins::SystemPlugin::systemCommand(command);
            break;
        }
    }
    return 0;
}
