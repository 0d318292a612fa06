#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/screen/Screen.h"

namespace qivra::platform {

// Layers of on-screen windows, as window lists report them: ordinary
// windows are 0, the higher layers lie above them.
namespace WindowLayer {
constexpr int normal = 0;
constexpr int floating = 3;  // kept above, utility and tool windows
constexpr int modal = 8;     // dialogs
constexpr int dock = 20;     // panels and docks
constexpr int overlay = 25;  // notifications, tool tips, splash screens
}  // namespace WindowLayer

// One on-screen window as the window server lists it. Texts are valid UTF-8
// (a backend repairs what it reads).
struct ServerWindow {
    std::uint64_t id = 0;
    // The owning application's name; nullopt when the window has no owner
    // the server can name.
    std::optional<std::string> owner;
    std::int32_t pid = 0;
    // nullopt when the window has no title at all.
    std::optional<std::string> title;
    int layer = WindowLayer::normal;
    // nullopt when the server says nothing of its opacity (fully opaque).
    std::optional<double> alpha;
    // The outer frame, decorations included.
    ScreenRect frame;
    // False when the pointer passes through the window (an overlay with an
    // empty input shape): a click there reaches the window below.
    bool takesPointer = true;

    bool operator==(const ServerWindow&) const = default;
};

// The desktop's list of windows, read afresh on every call from any thread.
class WindowServer {
public:
    virtual ~WindowServer() = default;
    virtual SeamStatus status() const = 0;
    // The on-screen windows front to back (desktop backgrounds left out);
    // nullopt when the list cannot be read.
    virtual std::optional<std::vector<ServerWindow>> onScreenWindows() const = 0;
    // One window by id, on screen or not; nullopt when there is none.
    virtual std::optional<ServerWindow> window(std::uint64_t id) const = 0;
};

}  // namespace qivra::platform
