#include <algorithm>
#include <cstdio>

#include "platform/sim/SimWorkspace.h"

namespace qivra::platform {

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void SimWorkspace::addWindow(WorkspaceWindow window) {
    std::lock_guard lock(mutex_);
    windows_.push_back(std::move(window));
}

std::vector<WorkspaceWindow> SimWorkspace::windows(std::int32_t pid) const {
    std::lock_guard lock(mutex_);
    std::vector<WorkspaceWindow> found;
    std::copy_if(windows_.begin(), windows_.end(), std::back_inserter(found),
                 [&](const WorkspaceWindow& window) { return window.pid == pid; });
    return found;
}

std::optional<WorkspaceWindow> SimWorkspace::managedWindow(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    for (const auto& window : windows_)
        if (window.id == id) return window;
    return std::nullopt;
}

bool SimWorkspace::activateWindow(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    record("activateWindow " + std::to_string(id));
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [&](const WorkspaceWindow& w) { return w.id == id; });
    if (found == windows_.end() || refusesActivation_) return false;
    frontPid_ = found->pid;
    for (auto& window : windows_)
        window.active = window.id == id;
    return true;
}

bool SimWorkspace::moveResizeWindow(std::uint64_t id, std::optional<ScreenPoint> origin,
                                    std::optional<ScreenSize> size) {
    std::lock_guard lock(mutex_);
    std::string call = "moveResize " + std::to_string(id);
    if (origin) call += " " + number(origin->x) + "," + number(origin->y);
    if (size) call += " " + number(size->width) + "x" + number(size->height);
    record(std::move(call));
    const auto window = std::find_if(windows_.begin(), windows_.end(),
                                     [&](const WorkspaceWindow& w) { return w.id == id; });
    if (window == windows_.end()) return false;
    if (origin) {
        window->client.x += origin->x - window->frame.x;
        window->client.y += origin->y - window->frame.y;
        window->frame.x = origin->x;
        window->frame.y = origin->y;
    }
    if (size) {
        window->client.width += size->width - window->frame.width;
        window->client.height += size->height - window->frame.height;
        window->frame.width = size->width;
        window->frame.height = size->height;
    }
    return true;
}

bool SimWorkspace::setWindowMinimized(std::uint64_t id, bool minimized) {
    std::lock_guard lock(mutex_);
    record((minimized ? "minimize " : "restore ") + std::to_string(id));
    for (auto& window : windows_)
        if (window.id == id) {
            window.minimized = minimized;
            return true;
        }
    return false;
}

bool SimWorkspace::closeWindow(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    record("close " + std::to_string(id));
    return std::erase_if(windows_, [&](const WorkspaceWindow& w) { return w.id == id; }) > 0;
}

bool SimWorkspace::toggleWindowZoomed(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    record("zoom " + std::to_string(id));
    for (auto& window : windows_)
        if (window.id == id) {
            window.zoomed = !window.zoomed;
            return true;
        }
    return false;
}

bool SimWorkspace::cycleWindows(std::int32_t pid, bool forward) {
    std::lock_guard lock(mutex_);
    if (pid > 0) record("activateAll " + std::to_string(pid));
    const std::string flags = forward ? " 0x100000" : " 0x120000";
    record("key down 50" + flags);
    record("key up 50" + flags);
    return true;
}

}  // namespace qivra::platform
