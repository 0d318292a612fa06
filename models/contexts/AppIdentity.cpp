#include "models/contexts/AppIdentity.h"

#include <vector>

#include "models/text/UnicodeText.h"
#include "platform/Environment.h"

namespace qivra {

namespace {

std::string homeFolder() {
    return platform::processEnvironment()("HOME").value_or("");
}

}  // namespace

std::string AppIdentity::lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1) return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string AppIdentity::displayName(std::string_view fromPath) {
    const std::string lastComponent = lastPathComponent(fromPath);
    const std::string_view component = lastComponent;
    const auto dot = component.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(component);
    const std::string extension = platform::lowercased(component.substr(dot + 1));
    if (extension == "app" || extension == "desktop") return std::string(component.substr(0, dot));
    return std::string(component);
}

std::string AppIdentity::standardizedPath(std::string_view path, std::string_view home) {
    std::string expanded(path);
    if (!home.empty() && (path == "~" || path.starts_with("~/")))
        expanded = std::string(home) + std::string(path.substr(1));
    const bool absolute = expanded.starts_with('/');
    std::vector<std::string_view> parts;
    std::string_view rest(expanded);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == ".." && absolute) {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    return out;
}

bool AppIdentity::sameApp(std::string_view path, const std::optional<std::string>& bundlePath) {
    const std::string trimmedPath = platform::trimmedWhitespace(path);
    if (trimmedPath.empty() || !bundlePath || bundlePath->empty()) return false;
    const std::string home = homeFolder();
    const std::string left = standardizedPath(trimmedPath, home);
    const std::string right = standardizedPath(*bundlePath, home);
    if (left == right) return true;
    return platform::equalsIgnoringCase(displayName(left), displayName(right));
}

}  // namespace qivra
