#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/remote/ChannelManager.h"
#include "platform/files/AtomicFile.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttplibListener.h"
#include "platform/sim/SimMessagesBridge.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "platform/time/ThreadWorkers.h"
#include "plugins/input-text-scripts/SecretMarker.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

inline constexpr std::string_view keyringService = plugins::SecretMarker::service;

// A channel manager on a temporary ChannelStore.json, the simulated keyring
// and Messages, the real loopback listener and HTTP client, and virtual time
// (or real time, for polls that must hang). Runs and messages it hands out
// are recorded.
class ChannelFixture {
public:
    ChannelFixture() = default;
    ~ChannelFixture() { manager.reset(); }

    std::filesystem::path storeFile() const {
        return folder / "data/qivra-pro/channels/ChannelStore.json";
    }
    void writeStore(const Json& json) {
        std::filesystem::create_directories(storeFile().parent_path());
        platform::writeFileAtomically(storeFile(), json.dump(2));
    }
    Json readStore() const {
        return Json::parse(platform::readWholeFile(storeFile()).value_or("null"));
    }
    unsigned fileMode() const {
        struct stat info {};
        return ::stat(storeFile().c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
    }

    ChannelManager& build(std::string telegramBase = "http://127.0.0.1:9", bool realTime = false) {
        platform::BackgroundQueue& workers =
            realTime ? static_cast<platform::BackgroundQueue&>(threads) : loop;
        platform::Sleeper& sleeper = realTime ? static_cast<platform::Sleeper&>(threads) : loop;
        const platform::Clock& clock =
            realTime ? static_cast<const platform::Clock&>(systemClock) : loop;
        manager = std::make_unique<ChannelManager>(
            ChannelManager::Dependencies{keyring, http, listener, messages, workers, sleeper, clock,
                                         storeFile(), std::move(telegramBase)});
        manager->setOnRunShortcut([this](EntityID id) {
            std::lock_guard lock(mutex_);
            runs_.push_back(id);
        });
        manager->waitUntilIdle();
        return *manager;
    }

    std::vector<EntityID> runs() const {
        std::lock_guard lock(mutex_);
        return runs_;
    }

    TempFolder folder;
    platform::SimulatedSecretStore keyring;
    platform::CurlHttpClient http;
    platform::HttplibListener listener;
    platform::SimMessagesBridge messages;
    platform::VirtualTimeLoop loop;
    platform::ThreadWorkers threads;
    platform::SystemClock systemClock;
    std::unique_ptr<ChannelManager> manager;

private:
    mutable std::mutex mutex_;
    std::vector<EntityID> runs_;
};

// One channel's settings as the file holds them.
inline Json channelJson(const std::string& type, bool enabled,
                        std::vector<std::string> allowed = {}, std::string prefix = "!qivra ") {
    return {{"id", platform::Uuid::random().uuidString()},
            {"channelType", type},
            {"isEnabled", enabled},
            {"allowedSenders", allowed},
            {"triggerPrefix", prefix},
            {"sendResultsBack", true}};
}

inline Json storeJson(Json configs, bool enabled = true, int port = 9823) {
    return {{"configs", std::move(configs)}, {"webhookPort", port}, {"isGloballyEnabled", enabled}};
}

// "Hello" (active) and "Old" (inactive).
inline DataStore helloStore() {
    DataStore store;
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Hello"});
    Shortcut old{.id = store.nextShortcut(), .name = "Old"};
    old.isActive = false;
    store.shortcuts.push_back(old);
    return store;
}

}  // namespace qivra::testing
