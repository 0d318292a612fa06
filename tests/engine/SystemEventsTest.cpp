#include <gtest/gtest.h>

#include "engine/SystemEventMonitor.h"
#include "engine/TriggerRuntime.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimSystemEvents.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/engine/EngineSession.h"
#include "tests/support/FreePort.h"
#include "tests/support/LoopbackSite.h"

namespace qivra {
namespace {

using Event = SystemEventMonitor::SystemEvent;
using platform::SystemNotice;

// A probe site: "/moved" redirects to "/ok" (200), "/empty" answers 204.
testing::LoopbackSite probeSite() {
    return testing::LoopbackSite([](httplib::Server& server) {
        server.Get("/ok", [](const auto&, httplib::Response& response) {
            response.set_content("fine", "text/plain");
        });
        server.Get("/moved", [](const auto&, httplib::Response& response) {
            response.set_redirect("/ok", 302);
        });
        server.Get("/empty",
                   [](const auto&, httplib::Response& response) { response.status = 204; });
    });
}

class SystemEventMonitorTest : public ::testing::Test {
protected:
    SystemEventMonitorTest() {
        monitor.onEvent = [this](Event event) { events.push_back(event); };
    }
    // Waits for the probes under way to report.
    void settle(std::size_t count) {
        loop.runUntil([&] { return events.size() >= count; }, std::chrono::seconds(10));
    }

    testing::TempFolder logs;
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    DebugLog debugLog{logs.path(), loop};
    platform::SimSystemEvents system;
    platform::CurlHttpClient http;
    SystemEventMonitor monitor{{&system, &http, loop, loop, defaults, debugLog}};
    std::vector<Event> events;
};

TEST_F(SystemEventMonitorTest, PowerNoticesBecomeEventsInOrder) {
    monitor.start();
    for (const auto notice :
         {SystemNotice::willSleep, SystemNotice::didWake, SystemNotice::willPowerOff})
        system.announce(notice);
    EXPECT_EQ(events, (std::vector<Event>{Event::willSleep, Event::didWake, Event::willShutdown}));
}

TEST_F(SystemEventMonitorTest, EachNetworkNoticeIsProbedOnce) {
    const auto site = probeSite();
    monitor.start();
    const std::pair<std::string, Event> cases[] = {
        {site.url("/moved"), Event::networkGained},
        {site.url("/empty"), Event::networkLost},
        {"http://127.0.0.1:" + std::to_string(testing::freeLoopbackPort()) + "/",
         Event::networkLost},
    };
    for (const auto& [address, expected] : cases) {
        events.clear();
        defaults.setValue(SystemEventMonitor::probeAddressKey, address);
        system.announce(SystemNotice::networkChanged);
        settle(1);
        loop.advanceBy(std::chrono::seconds(6));
        EXPECT_EQ(events, std::vector<Event>{expected}) << address;
    }
}

TEST_F(SystemEventMonitorTest, AfterStopNoticesAreIgnoredButAProbeUnderWayReports) {
    const auto site = probeSite();
    defaults.setValue(SystemEventMonitor::probeAddressKey, site.url("/ok"));
    monitor.start();
    system.announce(SystemNotice::networkChanged);
    monitor.stop();
    system.announce(SystemNotice::willSleep);
    settle(1);
    loop.advanceBy(std::chrono::seconds(6));
    EXPECT_EQ(events, std::vector<Event>{Event::networkGained});
}

TEST(SystemEventMonitorUnavailable, SaysSoOnceInTheDebugLogAndRunsOn) {
    testing::TempFolder logs;
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    DebugLog debugLog{logs.path(), loop};
    platform::SimSystemEvents absent(false);
    SystemEventMonitor monitor{{&absent, nullptr, loop, loop, defaults, debugLog}};
    for (int start = 0; start < 2; ++start) {
        monitor.start();
        monitor.stop();
    }
    const auto text = platform::readWholeFile(logs.path() / "qivra_debug.log").value_or("");
    EXPECT_NE(text.find("System events unavailable: The simulated system announces nothing."),
              std::string::npos);
    EXPECT_EQ(text.find("unavailable"), text.rfind("unavailable"));
}

TEST(TriggerRuntime, NamesTheKindsThatNeverFire) {
    const std::pair<TriggerType, std::optional<std::string>> cases[] = {
        {HotkeyTrigger{}, std::nullopt},
        {DateTrigger{}, std::nullopt},
        {AppTrigger{}, std::nullopt},
        {SystemEventType::sleep, std::nullopt},
        {ContextTriggerMode{}, std::nullopt},
        {NetworkTriggerType::lost, std::nullopt},
        {USBTrigger{},
         "USB device launchers do not fire on Linux: Qivra Pro does not watch USB devices here."},
        {CalendarTriggerType::event,
         "Calendar launchers do not fire on Linux: Qivra Pro reads no calendar here."},
    };
    for (const auto& [trigger, reason] : cases) {
        EXPECT_EQ(TriggerRuntime::unavailableReason(trigger), reason) << trigger.index();
        EXPECT_EQ(TriggerRuntime::isWired(trigger), !reason) << trigger.index();
    }
}

// The probe's answer as scripted, without a network.
class ScriptedProbe final : public platform::HttpClient {
public:
    long status = 200;
    platform::HttpResponse send(const platform::HttpRequest& request, std::stop_token) override {
        EXPECT_EQ(request.method, "HEAD");
        EXPECT_TRUE(request.followRedirects);
        EXPECT_EQ(request.url, SystemEventMonitor::defaultProbeAddress);
        EXPECT_EQ(request.timeout, platform::seconds(5));
        return {status, {}};
    }
};

class SystemLaunchersTest : public testing::EngineSession {
protected:
    SystemLaunchersTest() { http = &probe; }

    // One shortcut per launcher, named after its trigger.
    static DataStore store() {
        DataStore made;
        const std::pair<TriggerType, std::string> launchers[] = {
            {SystemEventType::sleep, "On sleep"},        {SystemEventType::wake, "On wake"},
            {SystemEventType::shutdown, "On shut-down"}, {NetworkTriggerType::gained, "Online"},
            {NetworkTriggerType::lost, "Offline"},       {SystemEventType::wake, "Also on wake"},
        };
        for (const auto& [trigger, name] : launchers) {
            const EntityID shortcut = made.nextShortcut();
            made.shortcuts.push_back(Shortcut{.id = shortcut, .name = name});
            made.linkLauncher({made.nextLauncher(), trigger}, shortcut);
        }
        return made;
    }
    std::vector<std::string> triggered() const {
        std::vector<std::string> names;
        for (const auto& line : entries(*engine))
            if (line.ends_with(": Triggered")) names.push_back(line.substr(0, line.find(':')));
        return names;
    }

    ScriptedProbe probe;
};

TEST_F(SystemLaunchersTest, SystemNoticesFireTheirLaunchersInStoreOrder) {
    startEngine(store());
    systemEvents.announce(SystemNotice::willSleep);
    EXPECT_TRUE(systemEvents.isDelaying());
    loop.advanceBy(std::chrono::seconds(1));
    EXPECT_FALSE(systemEvents.isDelaying()) << "the sleep went on once its runs ended";
    systemEvents.announce(SystemNotice::didWake);
    systemEvents.announce(SystemNotice::networkChanged);
    loop.runUntil([&] { return triggered().size() >= 4; }, std::chrono::seconds(5));
    probe.status = 204;
    systemEvents.announce(SystemNotice::networkChanged);
    systemEvents.announce(SystemNotice::willPowerOff);
    loop.advanceBy(std::chrono::seconds(4));
    EXPECT_EQ(triggered(), (std::vector<std::string>{"On sleep", "On wake", "Also on wake",
                                                     "Online", "On shut-down", "Offline"}));
    EXPECT_FALSE(systemEvents.isDelaying()) << "and so did the shut-down";
    EXPECT_EQ(systemEvents.releases(), 2);

    engine->fireSystemEventLaunchers(Event::willRestart);
    engine->stop();
    systemEvents.announce(SystemNotice::willSleep);
    loop.advanceBy(std::chrono::seconds(4));
    EXPECT_EQ(triggered().size(), 6u) << "a restart fires nothing, a stopped engine hears nothing";
}

}  // namespace
}  // namespace qivra
