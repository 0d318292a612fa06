#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"

namespace qivra::testing {

// A second private dbus-daemon standing in for the system bus: its address
// becomes DBUS_SYSTEM_BUS_ADDRESS of this process (and of programs it
// starts), so make it before anything connects to the system bus.
class PrivateSystemBus {
public:
    explicit PrivateSystemBus(const std::filesystem::path& folder)
        : socket_(folder / "system_bus_socket") {
        const std::string address = "unix:path=" + socket_.string();
        daemon_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            "dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address});
        for (int waited = 0; !std::filesystem::exists(socket_); ++waited) {
            if (waited > 1000) throw std::runtime_error("the private system bus did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    }
    std::string address() const { return "unix:path=" + socket_.string(); }

private:
    std::filesystem::path socket_;
    std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace qivra::testing
