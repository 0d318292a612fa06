#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Environment.h"

namespace qivra::platform {

// An installed application as its freedesktop desktop entry describes it.
// Its id ("org.gnome.gedit") is the product's bundle identifier on Linux and
// its file the bundle path.
struct DesktopEntry {
    std::string id;
    std::filesystem::path file;
    std::string name;
    std::string exec;            // the Exec line, field codes kept
    std::string startupWMClass;  // empty when the entry names none
    std::string icon;            // the Icon key, empty when it names none
    std::string docPath;         // X-GNOME-DocPath: its help id, empty when none
    // False when X-GNOME-Autostart-enabled is "false": a session's
    // autostart then skips the entry.
    bool autostartEnabled = true;
};

// Entries larger than this are no applications' (files any package or user
// may write are read whole).
inline constexpr std::size_t maxDesktopEntryBytes = 1 << 20;

// The application entry in the text of a desktop entry file; nullopt when
// it is not a shown application (no [Desktop Entry] of Type=Application
// with a Name, Hidden=true) or is larger than maxDesktopEntryBytes.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id,
                                              std::filesystem::path file);

// The application entry in `file`, its id made from its place below one of
// `folders` (else its file name); nullopt when it is not a shown application.
std::optional<DesktopEntry> desktopEntryAt(const std::filesystem::path& file,
                                           const std::vector<std::filesystem::path>& folders);

// The command line of `entry` for `targets` (files or URLs), as the Desktop
// Entry Specification reads Exec: arguments split at blanks, double quotes
// group, backslashes escape; %f/%u take the first target, %F/%U all of them,
// %i the icon, %c the name, %k the entry's file, %% a percent sign. Nothing
// here is ever given to a shell. nullopt when the line is broken (an open
// quote, an unknown field code, no program).
std::optional<std::vector<std::string>> execArguments(const DesktopEntry& entry,
                                                      const std::vector<std::string>& targets);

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

// The file name of the program an Exec line starts ("/usr/bin/gedit %U"
// gives "gedit").
std::string executableOf(const std::string& exec);

// The entry of a running program: by its window class (StartupWMClass, else
// the entry id, ignoring case), else by its executable's file name against
// the first word of Exec.
const DesktopEntry* desktopEntryFor(const std::vector<DesktopEntry>& entries,
                                    const std::string& windowClass,
                                    const std::string& executableName);

}  // namespace qivra::platform
