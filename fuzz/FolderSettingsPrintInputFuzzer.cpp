// Arbitrary bytes as what the folder, settings-pane and print commands read
// from outside: a file manager's path list, a saved window rectangle, a
// window script, a pane name and the printer list of lpstat.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/script/FinderScripts.h"
#include "plugins/files-system/finder/FinderItems.h"
#include "plugins/files-system/finder/FinderWindowPlugin.h"
#include "plugins/files-system/printing/PrintPlugin.h"
#include "plugins/files-system/settings-panes/SettingsPanes.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& path : plugins::finderPathList(text, "/nonexistent-home"))
        if (path.empty()) std::abort();
    if (const auto rect = plugins::FinderWindowPlugin::savedWindowRect(text)) {
        for (const double value : {rect->x, rect->y, rect->width, rect->height})
            if (!std::isfinite(value) || std::fabs(value) > 1e9) std::abort();
        if (rect->width == 0 || rect->height == 0) std::abort();
    }
    // Any folder survives the window script: the reader gives it back whole.
    const platform::FinderWindowRequest request{std::string(text), false, false, 3, std::nullopt};
    const auto read = platform::finderWindowRequest(platform::finderWindowScript(request));
    if (!read || read->folder != request.folder) std::abort();
    (void)platform::finderWindowRequest(std::string(text));
    if (const auto url = plugins::settingsURL(text))
        if (!url->starts_with("x-apple.systempreferences:") && !url->starts_with("http"))
            std::abort();
    for (const std::string& name : plugins::PrintPlugin::printerNamesFromLpstat(text))
        if (name.empty() || name.size() > 127 || name.find_first_of("/# \n\r") != std::string::npos)
            std::abort();
    return 0;
}
