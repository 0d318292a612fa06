#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/CommandOutput.h"

namespace qivra::testing {

// A window's outer frame {x, y, width, height} as xwininfo and xprop tell
// it: the client's geometry widened by the window manager's frame extents.
inline std::vector<int> outerFrame(std::uint64_t window) {
    const std::string id = std::to_string(window);
    const std::string info = commandOutput("xwininfo -id " + id);
    const auto number = [&](const std::string& label) {
        const auto at = info.find(label);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
    };
    const std::string extents = commandOutput("xprop -id " + id + " _NET_FRAME_EXTENTS");
    int left = 0, right = 0, top = 0, bottom = 0;
    if (const auto at = extents.find("= "); at != std::string::npos)
        std::sscanf(extents.c_str() + at + 2, "%d, %d, %d, %d", &left, &right, &top, &bottom);
    return {number("Absolute upper-left X:") - left, number("Absolute upper-left Y:") - top,
            number("Width:") + left + right, number("Height:") + top + bottom};
}

// The X windows inside `window` (native child widgets), as xwininfo lists
// them; none when it has none.
inline std::vector<std::uint64_t> childWindows(std::uint64_t window) {
    const std::string tree = commandOutput("xwininfo -children -id " + std::to_string(window));
    std::vector<std::uint64_t> children;
    const auto list = tree.find("child");
    if (list == std::string::npos) return children;
    for (auto line = tree.find('\n', list); line != std::string::npos;
         line = tree.find('\n', line + 1))
        if (const auto id = tree.find("0x", line);
            id != std::string::npos && id < tree.find('\n', line + 1))
            children.push_back(std::strtoull(tree.c_str() + id, nullptr, 16));
    return children;
}

// The root window's work area {x, y, width, height} (_NET_WORKAREA of the
// first desktop); empty when the window manager sets none.
inline std::vector<int> workArea() {
    const std::string text = commandOutput("xprop -root _NET_WORKAREA");
    int x = 0, y = 0, width = 0, height = 0;
    const auto at = text.find("= ");
    if (at == std::string::npos ||
        std::sscanf(text.c_str() + at + 2, "%d, %d, %d, %d", &x, &y, &width, &height) != 4)
        return {};
    return {x, y, width, height};
}

}  // namespace qivra::testing
