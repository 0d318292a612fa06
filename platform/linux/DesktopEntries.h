#pragma once

#include <filesystem>
#include <optional>
#include <string>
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
    std::string docPath;         // X-GNOME-DocPath: its help id, empty when none
};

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
