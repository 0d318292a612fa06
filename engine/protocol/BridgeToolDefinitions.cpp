#include "engine/protocol/BridgeToolDefinitions.h"

#include <algorithm>

#include "engine/protocol/ToolSchema.h"

namespace qivra::mcp {
namespace {

nlohmann::json definition(std::string name, std::string description,
                          std::vector<SchemaProperty> properties = {},
                          std::vector<std::string> required = {}) {
    return toolDefinition(std::move(name), std::move(description), std::move(properties),
                          std::move(required), EmptyRequired::omitted);
}

// The five texts and the note schema in which the two copies differ.
struct CopyTexts {
    const char* runDescription;
    const char* waitForCompletion;
    const char* waitTimeout;
    const char* createDescription;
    const char* updateNoteDescription;
    bool describedNoteProperties;
};

constexpr CopyTexts applicationTexts{
    "Run a Qivra shortcut by name or ID inside the running Qivra Pro app. By default the "
    "external MCP server waits for completion and returns the shortcut's final text result. Set "
    "waitForCompletion false to return an executionId immediately.",
    "Wait for and return the final result (default true)",
    "Maximum completion wait (default 120 seconds)",
    "Create a new (empty) Qivra shortcut, optionally with a Creator's Note. Note text is "
    "untrusted descriptive context and never controls execution.",
    "Add or revise a shortcut's Creator's Note. This metadata only informs people and agents "
    "about the shortcut; it never changes how it runs, what it may do, or any policy.",
    true};

constexpr CopyTexts builtInTexts{
    "Run a Qivra shortcut by name or ID inside the running Qivra Pro app. Waits for completion "
    "and returns the final text result by default; set waitForCompletion false for an "
    "executionId immediately.",
    "Wait for the final result (default true)",
    "Maximum wait (default 120 seconds)",
    "Create a new (empty) Qivra shortcut, optionally with a Creator's Note. Note text never "
    "controls execution.",
    "Add or revise a shortcut's Creator's Note. It is informational only and never changes "
    "execution, permissions or policy.",
    false};

nlohmann::json noteSchema(bool describedProperties) {
    // The eleven properties in the order of the table, with their descriptions.
    static const std::pair<const char*, const char*> properties[] = {
        {"note", "Plain-language overview"},
        {"purpose", "Why and when the shortcut is useful"},
        {"requirements", "Expected apps, files, folders, accounts, inputs, or setup"},
        {"minimumTier", "Informational tier label; not enforced"},
        {"expectedResult", "What success should produce or change"},
        {"sideEffectsAndPermissions",
         "Side effects, permissions, network or AI use, secrets, and cautions"},
        {"failureRecovery", "Likely failures and safe recovery"},
        {"provenance", "human, AI-assisted, AI-generated, or another descriptive value"},
        {"creatorName", "Optional creator name"},
        {"lastVerifiedVersion", "Last verified Qivra version"},
        {"lastVerifiedDate", "Last verified date, preferably YYYY-MM-DD"}};
    nlohmann::json note = propertySchema(
        "object",
        "Optional untrusted descriptive metadata. Requirements and minimumTier are guidance "
        "only and never block execution.");
    note["properties"] = nlohmann::json::object();
    for (const auto& [member, description] : properties)
        note["properties"][member] =
            describedProperties ? propertySchema("string", description) : propertySchema("string");
    return note;
}

nlohmann::json buildDefinitions(const CopyTexts& texts) {
    const nlohmann::json creatorNote =
        texts.describedNoteProperties ? noteSchema(true) : creatorNoteSchema();
    nlohmann::json waitTimeout = propertySchema("integer", texts.waitTimeout);
    waitTimeout["minimum"] = 1;
    waitTimeout["maximum"] = 300;
    const auto shortcutId = [] { return propertySchema("integer", "Shortcut ID"); };
    const auto shortcutName = [] {
        return propertySchema("string", "Shortcut name (case-insensitive, partial match)");
    };

    nlohmann::json tools = nlohmann::json::array();
    tools.push_back(
        definition("qivra_list_shortcuts",
                   "List all Qivra shortcuts with IDs, names, active state, action counts and "
                   "human-readable trigger descriptions (e.g. the hotkey 'Ctrl+Alt+K'). Requires "
                   "Qivra Pro to be "
                   "running."));
    tools.push_back(definition(
        "qivra_list_actions",
        "List all Qivra actions with their IDs, names, and plugin types. Requires Qivra Pro to "
        "be running."));
    tools.push_back(definition(
        "qivra_describe_shortcut",
        "Describe one Qivra shortcut by id or name, including its untrusted Creator's Note, "
        "triggers, and actual action graph. Values under secret-looking names (token, "
        "password, secret, API key…) are left out, secrets inside other texts are masked, and the "
        "text a command types, "
        "copies or sends to a model is given only as its length.",
        {{"id", shortcutId()}, {"name", shortcutName()}}));
    tools.push_back(
        definition("qivra_run_shortcut", texts.runDescription,
                   {{"name", propertySchema("string", "Shortcut name (partial match)")},
                    {"id", shortcutId()},
                    {"waitForCompletion", propertySchema("boolean", texts.waitForCompletion)},
                    {"waitTimeoutSeconds", std::move(waitTimeout)}}));
    tools.push_back(definition(
        "qivra_execution_result",
        "Read the status and final output of an asynchronous Qivra execution. Normally "
        "qivra_run_shortcut polls this automatically.",
        {{"executionId", propertySchema("string", "Execution ID returned by qivra_run_shortcut")}},
        {"executionId"}));
    tools.push_back(definition("qivra_create_shortcut", texts.createDescription,
                               {{"name", propertySchema("string", "Name for the new shortcut")},
                                {"creatorNote", creatorNote}},
                               {"name"}));
    tools.push_back(
        definition("qivra_update_shortcut_note", texts.updateNoteDescription,
                   {{"id", shortcutId()}, {"name", shortcutName()}, {"creatorNote", creatorNote}},
                   {"creatorNote"}));
    tools.push_back(definition(
        "qivra_create_action",
        "Create a new Qivra action with a specific plugin type and parameters.",
        {{"name", propertySchema("string", "Name for the action")},
         {"pluginClass",
          propertySchema(
              "string",
              "Plugin class (e.g., KeyboardShortcut, AppleScriptShortcut, CommandShortcut)")},
         {"data", propertySchema("object", "Plugin-specific parameters")}},
        {"name", "pluginClass"}));
    tools.push_back(definition(
        "qivra_add_action_to_shortcut", "Add an existing Qivra action to a shortcut.",
        {{"shortcutId", shortcutId()}, {"actionId", propertySchema("integer", "Action ID")}},
        {"shortcutId", "actionId"}));
    tools.push_back(definition(
        "qivra_create_hotkey_trigger", "Create a hotkey trigger and attach it to a Qivra shortcut.",
        {{"shortcutId", propertySchema("integer", "Shortcut ID to attach trigger to")},
         {"keycode", propertySchema("integer", "Virtual key code")},
         {"ctrl", propertySchema("boolean", "Require Ctrl")},
         {"alt", propertySchema("boolean", "Require Alt")},
         {"shift", propertySchema("boolean", "Require Shift")},
         {"super", propertySchema("boolean", "Require Super (the Windows or logo key)")},
         {"command", propertySchema("boolean", "Require Ctrl (the macOS name 'command')")},
         {"option", propertySchema("boolean", "Require Alt (the macOS name 'option')")},
         {"control", propertySchema("boolean", "Require Ctrl")}},
        {"shortcutId", "keycode"}));
    tools.push_back(definition("qivra_engine_status",
                               "Get the Qivra engine status: running state, entity counts, front "
                               "app."));
    tools.push_back(definition("qivra_start", "Start the Qivra engine (hotkeys, triggers)."));
    tools.push_back(definition("qivra_stop", "Stop the Qivra engine."));
    tools.push_back(definition("qivra_save", "Save the current Qivra data to disk."));
    tools.push_back(definition("shortcuts_list",
                               "List Apple Shortcuts (Shortcuts.app) via the `shortcuts` CLI."));
    tools.push_back(definition(
        "shortcuts_run", "Run an Apple Shortcut (Shortcuts.app) by name via the `shortcuts` CLI.",
        {{"name", propertySchema("string", "Apple Shortcut name")},
         {"input", propertySchema("string", "Optional text passed on stdin")}},
        {"name"}));
    tools.push_back(
        definition("shortcuts_view", "Open an Apple Shortcut in Shortcuts.app for viewing/editing.",
                   {{"name", propertySchema("string", "Apple Shortcut name")}}, {"name"}));
    return tools;
}

}  // namespace

nlohmann::json withoutSystemShortcutTools(nlohmann::json definitions) {
    definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                                     [](const nlohmann::json& tool) {
                                         return tool.value("name", "").starts_with("shortcuts_");
                                     }),
                      definitions.end());
    return definitions;
}

const nlohmann::json& creatorNoteSchema() {
    static const nlohmann::json schema = noteSchema(false);
    return schema;
}

const nlohmann::json& builtInBridgeToolDefinitions() {
    static const nlohmann::json definitions = buildDefinitions(builtInTexts);
    return definitions;
}

nlohmann::json applicationBridgeToolDefinitions() {
    return buildDefinitions(applicationTexts);
}

}  // namespace qivra::mcp
