#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>

#include "platform/windows/WindowServer.h"

namespace qivra::platform {

// A window of the simulated desktop: what the server lists, whether it is
// shown, and the colour a capture paints it in.
struct SimWindow {
    ServerWindow window;
    bool onScreen = true;
    std::array<std::uint8_t, 4> colour{200, 200, 200, 255};
};

// A scriptable window list, front to back. Fixture ("windows" of a desktop
// fixture):
//   [{"id": 7, "owner": "Alpha", "pid": 101, "title": "Main", "layer": 0,
//     "alpha": 1.0, "frame": [x, y, width, height], "onScreen": true,
//     "takesPointer": true, "colour": [r, g, b]}]
// "owner" and "title" may be left out (none), "alpha" too (not reported).
class SimWindowServer final : public WindowServer {
public:
    SimWindowServer() = default;
    // Throws std::invalid_argument on a fixture it cannot read.
    static std::unique_ptr<SimWindowServer> fromFixture(const nlohmann::json& windows);

    SeamStatus status() const override;
    std::optional<std::vector<ServerWindow>> onScreenWindows() const override;
    std::optional<ServerWindow> window(std::uint64_t id) const override;

    // Test drivers. `add` puts the window in front of the others.
    void add(SimWindow window);
    void remove(std::uint64_t id);
    // Applies `change` to the window `id`; false when there is none.
    bool update(std::uint64_t id, const std::function<void(SimWindow&)>& change);
    // Every window, shown or not, front to back.
    std::vector<SimWindow> all() const;
    // While false the list cannot be read (no display).
    void setReadable(bool readable);

private:
    mutable std::mutex mutex_;
    std::vector<SimWindow> windows_;
    bool readable_ = true;
};

}  // namespace qivra::platform
