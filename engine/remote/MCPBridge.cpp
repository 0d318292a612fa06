#include "engine/remote/MCPBridge.h"

#include <algorithm>
#include <vector>

#include "engine/QVEngine.h"
#include "engine/protocol/BridgeToolDefinitions.h"
#include "engine/remote/MCPBridgeArguments.h"
#include "models/store/RecordLookup.h"
#include "platform/random/Uuid.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"

namespace qivra::remote {

using bridge::engineMissing;
using bridge::refusal;
using nlohmann::json;

MCPBridge::MCPBridge(std::weak_ptr<QVEngine> engine, platform::MainQueue& main,
                     const platform::Clock& clock, KeyCodeMap keys,
                     platform::SystemShortcutsRunner* shortcuts)
    : engine_(std::move(engine)),
      main_(main),
      clock_(clock),
      keys_(std::move(keys)),
      shortcuts_(shortcuts) {}

json MCPBridge::toolDefinitions() {
    return mcp::applicationBridgeToolDefinitions();
}

json MCPBridge::offeredToolDefinitions() const {
    if (shortcuts_ == nullptr || !shortcuts_->available())
        return mcp::withoutSystemShortcutTools(toolDefinitions());
    return toolDefinitions();
}

const std::set<std::string, std::less<>>& MCPBridge::mutatingTools() {
    static const std::set<std::string, std::less<>> names = {
        "qivra_create_shortcut", "qivra_create_action", "qivra_update_shortcut_note",
        "qivra_add_action_to_shortcut", "qivra_create_hotkey_trigger"};
    return names;
}

json MCPBridge::handleToolCall(const std::string& tool, const json& arguments) {
    using Reading = json (MCPBridge::*)() const;
    using Change = json (MCPBridge::*)(const json&);
    using ArgumentReading = json (MCPBridge::*)(const json&) const;
    using Action = json (MCPBridge::*)();
    static const std::map<std::string, Reading, std::less<>> readings = {
        {"qivra_list_shortcuts", &MCPBridge::listShortcuts},
        {"qivra_list_actions", &MCPBridge::listActions},
        {"qivra_engine_status", &MCPBridge::engineStatus}};
    static const std::map<std::string, ArgumentReading, std::less<>> argumentReadings = {
        {"qivra_describe_shortcut", &MCPBridge::describeShortcut},
        {"qivra_execution_result", &MCPBridge::executionResult}};
    static const std::map<std::string, Change, std::less<>> changes = {
        {"qivra_run_shortcut", &MCPBridge::runShortcut},
        {"qivra_create_shortcut", &MCPBridge::createShortcut},
        {"qivra_update_shortcut_note", &MCPBridge::updateShortcutNote},
        {"qivra_create_action", &MCPBridge::createAction},
        {"qivra_add_action_to_shortcut", &MCPBridge::addActionToShortcut},
        {"qivra_create_hotkey_trigger", &MCPBridge::createHotkeyTrigger},
        {"shortcuts_run", &MCPBridge::runSystemShortcut},
        {"shortcuts_view", &MCPBridge::viewSystemShortcut}};
    static const std::map<std::string, Action, std::less<>> actions = {
        {"qivra_start", &MCPBridge::startEngine},
        {"qivra_stop", &MCPBridge::stopEngine},
        {"qivra_save", &MCPBridge::saveEngine},
        {"shortcuts_list", &MCPBridge::listSystemShortcuts}};
    const json& given = arguments.is_object() ? arguments : json::object();
    try {
        if (const auto found = readings.find(tool); found != readings.end())
            return (this->*found->second)();
        if (const auto found = argumentReadings.find(tool); found != argumentReadings.end())
            return (this->*found->second)(given);
        if (const auto found = changes.find(tool); found != changes.end())
            return (this->*found->second)(given);
        if (const auto found = actions.find(tool); found != actions.end())
            return (this->*found->second)();
    } catch (const std::exception& error) {
        // Refusals are values: nothing a tool meets leaves the handler.
        return refusal(error.what());
    }
    return refusal("Unknown tool: " + tool);
}

std::shared_ptr<QVEngine> MCPBridge::liveEngine() const {
    return engine_.lock();
}

const DataStore* MCPBridge::currentDataStore() const {
    if (const auto engine = liveEngine()) return &engine->dataStore.value();
    return testDataStore_ ? &*testDataStore_ : nullptr;
}

void MCPBridge::setTestDataStore(std::optional<DataStore> store) {
    testDataStore_ = std::move(store);
}

std::pair<std::optional<Shortcut>, std::optional<std::string>> MCPBridge::resolveShortcut(
    const json& arguments, const DataStore& store) {
    if (const auto id = bridge::integerArgument(arguments, "id")) {
        const auto wanted = bridge::identifier(*id);
        if (const auto found = wanted ? store.shortcut(*wanted) : std::nullopt) return {found, {}};
        return {std::nullopt, "Shortcut not found"};
    }
    const auto name = bridge::textArgument(arguments, "name");
    if (!name) return {std::nullopt, "Specify 'name' or 'id'"};
    const auto& shortcuts = store.shortcuts;
    const auto exact = std::find_if(shortcuts.begin(), shortcuts.end(), [&](const Shortcut& s) {
        return platform::equalsIgnoringCase(s.name, *name);
    });
    if (exact != shortcuts.end()) return {*exact, {}};
    if (const auto* containing = store::firstNameContaining(shortcuts, *name))
        return {*containing, {}};
    return {std::nullopt, "Shortcut not found"};
}

// --- runs ----------------------------------------------------------------------------

json MCPBridge::runShortcut(const json& arguments) {
    const auto store = currentDataStore();
    if (!store) return refusal(engineMissing);
    const auto [shortcut, error] = resolveShortcut(arguments, *store);
    if (!shortcut) return refusal(*error);
    const auto engine = liveEngine();
    if (!engine) return refusal(engineMissing);
    pruneExecutions();
    const std::string executionId = platform::Uuid::random().uuidString();
    executions_->insert_or_assign(
        executionId,
        ExecutionRecord{
            shortcut->name, clock_.now(), ++executionsStarted_, false, {}, std::nullopt});
    const std::weak_ptr<Executions> table = executions_;
    auto& main = main_;
    const bool started =
        engine->runShortcut(shortcut->id, [table, executionId, &main](const ExecutionOutcome& end) {
            main.runOnMain([table, executionId, end] {
                const auto live = table.lock();
                if (!live) return;
                const auto record = live->find(executionId);
                if (record == live->end()) return;
                record->second.completed = true;
                record->second.output = end.output;
                record->second.error = end.error;
            });
        });
    if (!started) {
        executions_->erase(executionId);
        return refusal("Shortcut could not be started");
    }
    return {{"status", "running"}, {"shortcut", shortcut->name}, {"executionId", executionId}};
}

void MCPBridge::pruneExecutions() {
    if (executions_->size() < maxExecutions) return;
    std::vector<Executions::iterator> records;
    for (auto it = executions_->begin(); it != executions_->end(); ++it)
        records.push_back(it);
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return std::tie(a->second.startedAt, a->second.sequence) <
               std::tie(b->second.startedAt, b->second.sequence);
    });
    const std::size_t excess = records.size() - (maxExecutions - 1);
    for (std::size_t i = 0; i < excess; ++i)
        executions_->erase(records[i]);
}

json MCPBridge::executionResult(const json& arguments) const {
    const auto id = bridge::textArgument(arguments, "executionId");
    if (!id || id->empty()) return refusal("Missing executionId");
    const auto found = executions_->find(*id);
    if (found == executions_->end()) return refusal("Execution not found or no longer available");
    const ExecutionRecord& record = found->second;
    if (!record.completed)
        return {{"status", "running"}, {"executionId", *id}, {"shortcut", record.shortcutName}};
    json result = {
        {"status", record.error ? "failed" : "completed"},
        {"executionId", *id},
        {"shortcut", record.shortcutName},
        {"output", platform::graphemePrefix(record.output, maxOutputCharacters)},
        {"outputTruncated", platform::hasMoreGraphemesThan(record.output, maxOutputCharacters)}};
    if (record.error) result["errorMessage"] = *record.error;
    return result;
}

// --- the engine ----------------------------------------------------------------------

json MCPBridge::engineStatus() const {
    const auto engine = liveEngine();
    if (!engine) return refusal(engineMissing);
    const DataStore& store = engine->dataStore.value();
    const auto& front = engine->frontApp.value();
    const auto count = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
    return {{"running", engine->isRunning.value()},
            {"shortcuts", count(store.shortcuts)},
            {"actions", count(store.actions)},
            {"launchers", count(store.launchers)},
            {"contexts", count(store.contexts)},
            {"menus", count(store.menus)},
            {"palettes", count(store.palettes)},
            {"frontApp", front && front->localizedName ? *front->localizedName : "unknown"},
            {"logEntries", count(engine->executionLog().value())}};
}

json MCPBridge::startEngine() {
    if (const auto engine = liveEngine()) engine->start();
    return {{"status", "started"}};
}

json MCPBridge::stopEngine() {
    if (const auto engine = liveEngine()) engine->stop();
    return {{"status", "stopped"}};
}

json MCPBridge::saveEngine() {
    if (const auto engine = liveEngine()) engine->save();  // a failure's text is the refusal
    return {{"status", "saved"}};
}

}  // namespace qivra::remote
