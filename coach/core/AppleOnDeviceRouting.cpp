#include "coach/core/AppleOnDeviceRouting.h"

#include "coach/core/CoachText.h"
#include "platform/Environment.h"
#include "platform/net/Url.h"

namespace tovira {

AppleOnDeviceRoute AppleOnDeviceRouting::route(std::string_view model,
                                               const std::filesystem::path& home) {
    const std::string text = trimmedWhitespace(model);
    const std::string lower = lowercased(text);
    if (lower.empty() || lower == "system-default" || lower == "default" ||
        lower == "apple intelligence") {
        return AppleOnDeviceRoute::general();
    }
    if (lower == "content-tagging" || lower == "contenttagging" || lower == "content tagging") {
        return AppleOnDeviceRoute::contentTagging();
    }
    if (lower.starts_with("file:")) {
        auto url = qivra::platform::parseUrl(text);
        return AppleOnDeviceRoute::adapterFile(url ? url->path : text);
    }
    if (text.starts_with("~/")) {
        return AppleOnDeviceRoute::adapterFile((home / text.substr(2)).string());
    }
    if (text.starts_with("/")) return AppleOnDeviceRoute::adapterFile(text);
    return AppleOnDeviceRoute::adapterName(text);
}

AppleOnDeviceRoute AppleOnDeviceRouting::route(std::string_view model) {
    const auto home = qivra::platform::processEnvironment()("HOME");
    return route(model, home.value_or("/"));
}

}  // namespace tovira
