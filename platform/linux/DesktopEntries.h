#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Environment.h"

namespace qivra::platform {

// An installed application as its freedesktop desktop entry describes it,
// read with GLib's key-file reader as GIO reads it (programs start through
// GIO, see LinuxApplicationLauncher). Its id ("org.gnome.gedit") is the product's bundle identifier
// on Linux and its file the bundle path.
struct DesktopEntry {
    std::string id;
    std::filesystem::path file;
    std::string name;            // in the user's language where the entry has it
    std::string executable;      // the program Exec starts, as GIO reads the line
    std::string startupWMClass;  // empty when the entry names none
    std::string icon;            // the Icon key, empty when it names none
    std::string docPath;         // X-GNOME-DocPath: its help id, empty when none
    // False when X-GNOME-Autostart-enabled is "false": a session's
    // autostart then skips the entry.
    bool autostartEnabled = true;
    // Whether pickers list it: not NoDisplay, and OnlyShowIn/NotShowIn let
    // this desktop show it. A helper that is not shown is still known when
    // it runs.
    bool shown = true;
};

// Entries larger than this are no applications' (files any package or user
// may write are read whole).
inline constexpr std::size_t maxDesktopEntryBytes = 1 << 20;

// The application entry in the text of a desktop entry file; nullopt when it
// is no application (its first group not [Desktop Entry] of
// Type=Application with a Name and an Exec the shell's rules read), its
// TryExec program is not installed, it is Hidden, or it is larger than
// maxDesktopEntryBytes.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id,
                                              std::filesystem::path file);

// The application entry in `file`, its id made from its place below one of
// `folders` (else its file name); nullopt when it is not an application.
std::optional<DesktopEntry> desktopEntryAt(const std::filesystem::path& file,
                                           const std::vector<std::filesystem::path>& folders);

// `argument` as one word of an Exec value, as the Desktop Entry
// Specification has it written (quoted when it holds a reserved character,
// its string escapes applied); nullopt for what no reader takes back as
// the same word: a control character, or a percent sign, which readers
// expand as a field code even inside quotes.
std::optional<std::string> execWord(std::string_view argument);

// $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/*/applications, in the
// order their entries count.
std::vector<std::filesystem::path> applicationFolders(
    const Environment& environment = processEnvironment());

// The application entries of $XDG_DATA_HOME/applications and
// $XDG_DATA_DIRS/*/applications; an id found twice keeps the first (the
// user's own entries shadow the system's). Hidden entries are left out.
std::vector<DesktopEntry> installedDesktopEntries(
    const Environment& environment = processEnvironment());

// The entry of a running program: by its window class (StartupWMClass, else
// the entry id, ignoring case), else by its executable's file name against
// the file name of the entry's program.
const DesktopEntry* desktopEntryFor(const std::vector<DesktopEntry>& entries,
                                    const std::string& windowClass,
                                    const std::string& executableName);

}  // namespace qivra::platform
