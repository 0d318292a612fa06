#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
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
// on them), each with what xwininfo says of it.
inline std::vector<std::string> openMenuWindows(const std::string& windowClass) {
    std::istringstream tree(commandOutput("xwininfo -root -tree 2>/dev/null"));
    std::vector<std::string> menus;
    std::string line;
    while (std::getline(tree, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != 5 || line.find("(\"" + windowClass + "\"") == std::string::npos) continue;
        const std::string id = line.substr(start, line.find(' ', start) - start);
        std::string info = commandOutput("xwininfo -id " + id + " 2>/dev/null");
        if (info.find("IsViewable") != std::string::npos &&
            info.find("Override Redirect State: yes") != std::string::npos)
            menus.push_back(std::move(info));
    }
    return menus;
}

inline int openMenus(const std::string& windowClass) {
    return static_cast<int>(openMenuWindows(windowClass).size());
}

// The whole screen's pixels, as ImageMagick reads them: rows of RGB.
struct ScreenPixels {
    std::string rgb;
    int width = 0;

    static ScreenPixels now() {
        const std::string root = commandOutput("xwininfo -root 2>/dev/null");
        ScreenPixels pixels;
        if (const auto at = root.find("Width: "); at != std::string::npos)
            pixels.width = std::atoi(root.c_str() + at + 7);
        pixels.rgb = commandOutput("import -window root -depth 8 rgb:- 2>/dev/null");
        return pixels;
    }
};

// Where a window is on the screen, from its xwininfo listing; nothing when
// the listing names no place or size.
struct WindowArea {
    int x = 0, y = 0, width = 0, height = 0;

    static std::optional<WindowArea> of(const std::string& info) {
        const auto field = [&info](const char* label) {
            const auto at = info.find(label);
            return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + std::strlen(label));
        };
        const WindowArea area{field("Absolute upper-left X:"), field("Absolute upper-left Y:"),
                              field("Width:"), field("Height:")};
        if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0) return std::nullopt;
        return area;
    }
    // Each row's pixels in `screen`, left to right, while the rows are on it.
    void forEachRow(const ScreenPixels& screen,
                    const std::function<bool(std::size_t offset)>& row) const {
        if (x + width > screen.width) return;
        for (int at = y; at < y + height; ++at) {
            const std::size_t offset = (static_cast<std::size_t>(at) * screen.width + x) * 3;
            if (offset + width * 3u > screen.rgb.size() || !row(offset)) return;
        }
    }
};

// True once an open pop-up menu of `windowClass` shows something other than
// the screen had there `before` it opened: it has drawn itself, as a person
// sees it. A key pressed as its window maps, before the toolkit has taken
// the keyboard for it, reaches the window that had the focus instead.
inline bool menuDrawnSince(const std::string& windowClass, const ScreenPixels& before) {
    const ScreenPixels after = ScreenPixels::now();
    if (after.width == 0 || after.width != before.width || after.rgb.size() != before.rgb.size())
        return false;
    for (const auto& info : openMenuWindows(windowClass)) {
        const auto area = WindowArea::of(info);
        if (!area) continue;
        bool changed = false;
        area->forEachRow(after, [&](std::size_t offset) {
            changed = after.rgb.compare(offset, area->width * 3u, before.rgb, offset,
                                        area->width * 3u) != 0;
            return !changed;
        });
        if (changed) return true;
    }
    return false;
}

// The colours the screen shows in `area`: one or two for a window not yet
// drawn, hundreds once its texts and symbols are.
inline std::size_t coloursIn(const WindowArea& area, const ScreenPixels& screen) {
    std::set<std::string_view> colours;
    const std::string_view pixels(screen.rgb);
    area.forEachRow(screen, [&](std::size_t offset) {
        for (int column = 0; column < area.width; ++column)
            colours.insert(pixels.substr(offset + column * 3u, 3));
        return true;
    });
    return colours.size();
}

}  // namespace qivra::testing
