#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/QVEngine.h"
#include "platform/files/AtomicFile.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/engine/SimulatedEngineSeams.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// A plugin that answers what its "result" parameter says: "output:<text>",
// "condition:true", "condition:false", "failure:<text>", "stopped", else a
// plain success. A command with an "incomplete" parameter fails validation.
class ScriptedPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "Scripted";

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token) override {
        ++calls;
        const auto found = data.find("result");
        const std::string result =
            found == data.end() ? "" : found->second.stringValue().value_or("");
        if (result.starts_with("output:")) return PluginResult::successWithOutput(result.substr(7));
        if (result.starts_with("failure:")) return PluginResult::failure(result.substr(8));
        if (result.starts_with("condition:"))
            return PluginResult::condition(result == "condition:true");
        if (result == "stopped") return PluginResult::stopped();
        return PluginResult::success();
    }
    std::optional<std::string> validate(const AnyCodableMap& data) const override {
        if (data.contains("incomplete")) return "Fill in the missing part.";
        return std::nullopt;
    }
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    std::atomic<int> calls = 0;
};

// The temporary folder comes first, so the seams can keep their files there.
// A started engine on simulated seams with the scripted plugin registered.
class EngineRunTest : public ::testing::Test,
                      protected EngineSeamsRoot,
                      protected SimulatedEngineSeams {
protected:
    // `runner`: what runs external programs instead of the simulated runner.
    explicit EngineRunTest(const platform::ProcessRunner* runner = nullptr)
        : SimulatedEngineSeams(root.path()) {
        if (runner) processes = runner;
        engine = QVEngine::create(dependencies(keyring, detector));
        engine->pluginRunner().registerPlugin(scripted, ScriptedPlugin::className);
        loop.runUntilIdle();  // the automatic start
    }

    static Action scriptedCommand(std::uint32_t id, std::string name, std::string result) {
        return {EntityID(id),
                std::move(name),
                ScriptedPlugin::className,
                {{"result", AnyCodable(std::move(result))}}};
    }
    static Shortcut shortcutOf(std::uint32_t id, std::string name,
                               std::vector<std::uint32_t> commands) {
        Shortcut shortcut{EntityID(id), std::move(name)};
        for (auto command : commands)
            shortcut.actions.push_back({EntityID(command)});
        return shortcut;
    }
    void useStore(DataStore store) { engine->dataStore.set(std::move(store)); }

    std::string debugText() const {
        return platform::readWholeFile(root / "logs" / "qivra_debug.log").value_or("");
    }
    // The activity entries made since the test began, oldest first.
    std::vector<LogEntry> entries() const {
        std::vector<LogEntry> made;
        for (const auto& entry : engine->executionLog().value())
            if (entry.shortcutName != "Engine") made.insert(made.begin(), entry);
        return made;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& entry : entries())
            texts.push_back(entry.message);
        return texts;
    }

    std::shared_ptr<ScriptedPlugin> scripted = std::make_shared<ScriptedPlugin>();
    std::shared_ptr<QVEngine> engine;
};

}  // namespace qivra::testing
