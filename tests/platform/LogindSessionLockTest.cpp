#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <QCoreApplication>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/X11GlobalInputSource.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/PrivateSystemBus.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break their headers.
#include "tests/support/XTestKeys.h"
#include "tests/support/XvfbServer.h"

namespace qivra::platform {
namespace {

using testing::QtTestApp;

// logind on the private system bus as far as a session's LockedHint goes,
// served by a thread of its own (the listener asks from the main thread).
class FakeLogind {
public:
    explicit FakeLogind(const std::string& address) {
        sd_bus* bus = nullptr;
        if (sd_bus_new(&bus) < 0) throw std::runtime_error("sd_bus_new");
        bus_ = bus;
        if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
            sd_bus_start(bus) < 0 ||
            sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/login1/session/auto",
                                     "org.freedesktop.login1.Session", vtable, this) < 0 ||
            sd_bus_request_name(bus, "org.freedesktop.login1", 0) < 0)
            throw std::runtime_error("the fake logind could not start");
        thread_ = std::thread([this] {
            while (!stopping_) {
                while (sd_bus_process(bus_, nullptr) > 0) {
                }
                // Wakes for a request, or to look at `stopping_`.
                sd_bus_wait(bus_, 20'000);
            }
        });
    }
    ~FakeLogind() {
        stopping_ = true;
        thread_.join();
        sd_bus_flush_close_unref(bus_);
    }

    std::atomic<bool> locked = false;

private:
    static int lockedHint(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                          void* self, sd_bus_error*) {
        return sd_bus_message_append(reply, "b", static_cast<FakeLogind*>(self)->locked.load());
    }
    static constexpr sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("LockedHint", "b", lockedHint, 0, 0),
        SD_BUS_VTABLE_END,
    };

    sd_bus* bus_ = nullptr;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

// The password typed into a screen locker reaches a listener on the whole
// display like any key: while logind says the session is locked, the
// listener reports it as a secure key without what it typed.
TEST(LogindSessionLockTest, KeysTypedWhileTheSessionIsLockedComeWithoutWhatTheyTyped) {
    QtTestApp<QCoreApplication> app;
    testing::XvfbServer server;
    testing::TempFolder folder;
    testing::PrivateSystemBus systemBus(folder.path());
    FakeLogind logind(systemBus.address());
    X11GlobalInputSource source{testing::fakeEnvironment(
        {{"DISPLAY", server.display()}, {"DBUS_SYSTEM_BUS_ADDRESS", systemBus.address()}})};
    std::vector<GlobalInput> heard;
    ASSERT_TRUE(source.start([&](const GlobalInput& input) { heard.push_back(input); }));
    testing::XTestKeys user{server.display().c_str()};
    const auto typeAndWait = [&](const char* text) {
        const auto before = heard.size();
        user.type(text);
        QtTestApp<QCoreApplication>::spinUntil([&] { return heard.size() > before; });
    };

    typeAndWait("a");
    logind.locked = true;
    typeAndWait("b");
    logind.locked = false;
    typeAndWait("c");
    source.stop();

    ASSERT_EQ(heard.size(), 3u);
    for (const auto& [index, typed, secure] :
         std::vector<std::tuple<std::size_t, std::string, bool>>{
             {0, "a", false}, {1, "", true}, {2, "c", false}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(heard[index].characters, typed);
        EXPECT_EQ(heard[index].charactersIgnoringModifiers, typed);
        EXPECT_EQ(heard[index].secure, secure);
    }
}

}  // namespace
}  // namespace qivra::platform
