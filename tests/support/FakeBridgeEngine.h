#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/remote/MCPBridge.h"
#include "engine/remote/MCPBridgeService.h"
#include "platform/sim/SimSystemShortcutsRunner.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/time/Clock.h"

namespace qivra::testing {

// An engine for the bridge service: the real handler over a sample document
// (its stand-alone document, so reading tools answer and changing ones
// refuse for want of an engine), a scripted shortcuts program, a save that
// fails when told, and a main thread that can be kept busy.
class FakeBridgeEngine final : public remote::BridgeEngine {
public:
    explicit FakeBridgeEngine(platform::MainQueue& main)
        : bridge_({}, main, clock_,
                  KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>()), &shortcuts) {
        bridge_.setTestDataStore(sampleDocument());
    }

    // Three shortcuts ("Signature", "Backup", "Sleep"), one command.
    static DataStore sampleDocument() {
        DataStore store;
        store.actions = {Action{EntityID(1), "Type", "KeyboardShortcut", {}}};
        store.shortcuts = {Shortcut{EntityID(1), "Signature"}, Shortcut{EntityID(2), "Backup"},
                           Shortcut{EntityID(3), "Sleep"}};
        store.shortcuts[0].actions = {{EntityID(1)}};
        return store;
    }

    nlohmann::json handleToolCall(const std::string& tool,
                                  const nlohmann::json& arguments) override {
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(busyFor.load()));
        // A scripted answer stands in for the handler's when set.
        {
            std::lock_guard lock(mutex_);
            if (scripted_) return *scripted_;
        }
        return bridge_.handleToolCall(tool, arguments);
    }
    nlohmann::json offeredToolDefinitions() const override {
        return bridge_.offeredToolDefinitions();
    }
    void save() override {
        ++saves;
        if (saveFails) throw std::runtime_error("The disk is full.");
    }

    void noteActivity(const std::string& message, bool isError) override {
        std::lock_guard lock(mutex_);
        activity.push_back((isError ? "error: " : "") + message);
    }
    std::vector<std::string> activityEntries() {
        std::lock_guard lock(mutex_);
        return activity;
    }

    void scriptAnswer(nlohmann::json answer) {
        std::lock_guard lock(mutex_);
        scripted_ = std::move(answer);
    }

    std::atomic<int> busyFor = 0;  // milliseconds each call keeps its thread
    std::atomic<bool> saveFails = false;
    std::atomic<int> saves = 0;
    std::atomic<int> calls = 0;  // tool calls handed to the handler
    platform::SimSystemShortcutsRunner shortcuts;

private:
    platform::SystemClock clock_;
    remote::MCPBridge bridge_;
    std::mutex mutex_;
    std::optional<nlohmann::json> scripted_;
    std::vector<std::string> activity;
};

}  // namespace qivra::testing
