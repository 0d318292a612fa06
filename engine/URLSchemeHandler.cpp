#include "engine/URLSchemeHandler.h"

#include "platform/text/CaseInsensitive.h"

namespace qivra {

namespace {

// The host of "<scheme>://<host>[/?#]...", or nothing.
std::string_view hostOf(std::string_view url) {
    const auto start = url.find("://");
    if (start == std::string_view::npos) return {};
    const auto rest = url.substr(start + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}

}  // namespace

bool URLSchemeHandler::handle(std::string_view url) const {
    if (platform::equalsIgnoringCase(hostOf(url), "editor") && onOpenEditor) {
        onOpenEditor(std::string(url));
        return true;
    }
    return false;
}

}  // namespace qivra
