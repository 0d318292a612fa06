#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra {

// Whether two application paths denote the same application. Paths are macOS
// bundle paths in stored data and desktop entry files on Linux
// (/usr/share/applications/org.gnome.TextEditor.desktop), or the executable
// of a program no entry describes (/usr/bin/xterm); all work.
class AppIdentity {
public:
    // The last path component without its ".app" (or ".desktop") extension,
    // compared without regard to case.
    static std::string displayName(std::string_view fromPath);
    // Same standardised path, else same display name ignoring case.
    static bool sameApp(std::string_view path, const std::optional<std::string>& bundlePath);
    // The last component; a trailing slash is ignored ("/a/Mail.app/" gives
    // "Mail.app"), text without a slash is its own last component.
    static std::string lastPathComponent(std::string_view path);
    // A leading "~" expanded with `home`; empty and "." components dropped;
    // ".." resolved in absolute paths; no trailing slash.
    static std::string standardizedPath(std::string_view path, std::string_view home);
};

}  // namespace qivra
