#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"

namespace qivra::testing {

// A system tray as a desktop panel has it: trayer, the XEmbed tray host,
// in the top right corner of the current X display; painted in `tint`
// ("0x202020") when one is given, as a themed panel is.
class Trayer {
public:
    explicit Trayer(const std::string& tint = {}) : process_(command(tint)) {}
    pid_t pid() const { return process_.pid(); }

private:
    static std::vector<std::string> command(const std::string& tint) {
        std::vector<std::string> argv{"trayer", "--edge",        "top",     "--align",
                                      "right",  "--widthtype",   "request", "--height",
                                      "24",     "--SetDockType", "true"};
        if (!tint.empty())
            argv.insert(argv.end(), {"--transparent", "true", "--alpha", "0", "--tint", tint});
        return argv;
    }

    ChildProcess process_;
};

// A window of `windowClass` docked in trayer's panel, with its place on the
// screen.
struct DockedIcon {
    std::string id;
    int x = 0;
    int y = 0;
};

// The icons of `windowClass` that trayer's panel holds, read from the
// window tree: every window of that class below the panel's line, deeper
// indented than it.
inline std::vector<DockedIcon> dockedIcons(const std::string& windowClass) {
    std::istringstream tree(commandOutput("xwininfo -root -tree 2>/dev/null"));
    std::vector<DockedIcon> icons;
    std::string line;
    std::size_t panelIndent = std::string::npos;
    while (std::getline(tree, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        if (line.find("(\"panel\" \"trayer\")") != std::string::npos) {
            panelIndent = indent;
            continue;
        }
        if (panelIndent == std::string::npos) continue;
        if (indent <= panelIndent) {
            panelIndent = std::string::npos;
            continue;
        }
        if (line.find("(\"" + windowClass + "\"") == std::string::npos) continue;
        // "0x600006 "Qivra Pro": ("qivra-pro" "Qivra Pro")  22x22+0+0  +1257+1"
        DockedIcon icon;
        icon.id = line.substr(indent, line.find(' ', indent) - indent);
        const std::size_t absolute = line.rfind(" +");
        if (absolute != std::string::npos)
            std::sscanf(line.c_str() + absolute + 1, "+%d+%d", &icon.x, &icon.y);
        icons.push_back(icon);
    }
    return icons;
}

// The pop-up menus of `windowClass` on the screen now: its viewable
// top-level windows that bypass the window manager (Qt names no menu type
// on them).
inline int openMenus(const std::string& windowClass) {
    std::istringstream tree(commandOutput("xwininfo -root -tree 2>/dev/null"));
    int menus = 0;
    std::string line;
    while (std::getline(tree, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != 5 || line.find("(\"" + windowClass + "\"") == std::string::npos) continue;
        const std::string id = line.substr(start, line.find(' ', start) - start);
        const std::string info = commandOutput("xwininfo -id " + id + " 2>/dev/null");
        if (info.find("IsViewable") != std::string::npos &&
            info.find("Override Redirect State: yes") != std::string::npos)
            ++menus;
    }
    return menus;
}

}  // namespace qivra::testing
