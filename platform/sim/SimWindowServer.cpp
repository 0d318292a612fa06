#include "platform/sim/SimWindowServer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qivra::platform {

namespace {

std::optional<std::string> optionalText(const nlohmann::json& entry, const char* key) {
    if (!entry.contains(key)) return std::nullopt;
    return entry.at(key).get<std::string>();
}

SimWindow windowFrom(const nlohmann::json& entry) {
    SimWindow sim;
    auto& window = sim.window;
    window.id = entry.at("id").get<std::uint64_t>();
    window.owner = optionalText(entry, "owner");
    window.title = optionalText(entry, "title");
    window.pid = entry.value("pid", 0);
    window.layer = entry.value("layer", 0);
    if (entry.contains("alpha")) window.alpha = entry.at("alpha").get<double>();
    window.takesPointer = entry.value("takesPointer", true);
    const auto frame = entry.at("frame").get<std::vector<double>>();
    if (frame.size() != 4) throw std::invalid_argument("a window frame has four numbers");
    window.frame = {frame[0], frame[1], frame[2], frame[3]};
    sim.onScreen = entry.value("onScreen", true);
    if (entry.contains("colour")) {
        const auto colour = entry.at("colour").get<std::vector<int>>();
        if (colour.size() != 3) throw std::invalid_argument("a window colour has three numbers");
        for (std::size_t i = 0; i < 3; ++i)
            sim.colour[i] = static_cast<std::uint8_t>(std::clamp(colour[i], 0, 255));
    }
    return sim;
}

}  // namespace

std::unique_ptr<SimWindowServer> SimWindowServer::fromFixture(const nlohmann::json& windows) {
    auto server = std::make_unique<SimWindowServer>();
    try {
        for (const auto& entry : windows)
            server->windows_.push_back(windowFrom(entry));
    } catch (const nlohmann::json::exception& error) {
        throw std::invalid_argument(std::string("window fixture: ") + error.what());
    }
    return server;
}

SeamStatus SimWindowServer::status() const {
    std::lock_guard lock(mutex_);
    if (readable_) return {true, true, {}};
    return {false, false, "No X11 display is open (DISPLAY is unset or unreachable)."};
}

std::optional<std::vector<ServerWindow>> SimWindowServer::onScreenWindows() const {
    std::lock_guard lock(mutex_);
    if (!readable_) return std::nullopt;
    std::vector<ServerWindow> shown;
    for (const auto& sim : windows_)
        if (sim.onScreen) shown.push_back(sim.window);
    return shown;
}

std::optional<ServerWindow> SimWindowServer::window(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    if (!readable_) return std::nullopt;
    for (const auto& sim : windows_)
        if (sim.window.id == id) return sim.window;
    return std::nullopt;
}

void SimWindowServer::add(SimWindow window) {
    std::lock_guard lock(mutex_);
    windows_.insert(windows_.begin(), std::move(window));
}

void SimWindowServer::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(windows_, [id](const SimWindow& sim) { return sim.window.id == id; });
}

bool SimWindowServer::update(std::uint64_t id, const std::function<void(SimWindow&)>& change) {
    std::lock_guard lock(mutex_);
    for (auto& sim : windows_)
        if (sim.window.id == id) {
            change(sim);
            return true;
        }
    return false;
}

std::vector<SimWindow> SimWindowServer::all() const {
    std::lock_guard lock(mutex_);
    return windows_;
}

void SimWindowServer::setReadable(bool readable) {
    std::lock_guard lock(mutex_);
    readable_ = readable;
}

}  // namespace qivra::platform
