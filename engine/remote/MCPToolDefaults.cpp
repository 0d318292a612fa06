#include "engine/remote/MCPToolDefaults.h"

#include <array>

namespace qivra::remote {

namespace {

constexpr bool always = true;
constexpr bool ask = false;

constexpr std::array<MCPToolDefault, 54> listed{{
    {"screenshot", "Capture screen content", "Observe", always},
    {"read_screen", "Read UI element tree", "Observe", always},
    {"find_element", "Find UI elements by criteria", "Observe", always},
    {"get_windows", "List visible windows", "Observe", always},
    {"list_apps", "List running applications", "Observe", always},
    {"get_clipboard", "Read clipboard contents", "Observe", ask},
    {"click", "Click at screen coordinates", "Interact", ask},
    {"type_text", "Type text at cursor position", "Interact", ask},
    {"press_key", "Press keyboard shortcut", "Interact", ask},
    {"mouse_move", "Move mouse cursor", "Interact", ask},
    {"mouse_drag", "Drag from one point to another", "Interact", ask},
    {"mouse_scroll", "Scroll the mouse wheel", "Interact", ask},
    {"set_clipboard", "Set clipboard contents", "Interact", ask},
    {"run_shell", "Execute shell commands", "System", ask},
    {"open_url", "Open URL in browser", "System", ask},
    {"activate_app", "Bring an app to front", "System", ask},
    {"focus_window", "Focus a specific window", "System", ask},
    {"move_window", "Move or resize a window", "System", ask},
    {"click_menu", "Click application menu items", "System", ask},
    {"check_policy", "Probe policy & rate-limit state", "Observe", always},
    {"wait_until", "Poll for window/element changes", "Observe", always},
    {"compare_screenshots", "Diff before/after screenshots", "Observe", always},
    {"read_agent_messages", "Read agent message bus", "Observe", always},
    {"send_agent_message", "Post to agent message bus", "Observe", always},
    {"set_agent_identity", "Agent names itself for the audit log", "Observe", always},
    {"click_element", "Press a UI element via accessibility", "Interact", ask},
    {"perform_actions", "Run a batch of interaction steps", "Interact", ask},
    {"boost_rate_limit", "Burst: lift rate limit up to 20 s", "System", ask},
    {"shell_session", "Persistent shell sessions (PTY)", "System", ask},
    {"tile_window", "Tile window left/right/quarters/fill", "System", ask},
    {"launch_app", "Launch an application", "System", ask},
    {"kill_app", "Terminate app instances", "System", ask},
    {"dismiss_dialog", "Dismiss modal system dialogs", "System", ask},
    {"list_app_instances", "List app instances + process state", "Observe", always},
    {"get_frontmost_blocker", "Detect blocking dialogs", "Observe", always},
    {"query_log", "Query the system journal (arbitrary predicate)", "System", ask},
    {"qivra_list_shortcuts", "List Qivra shortcuts + trigger descriptions", "Qivra", always},
    {"qivra_list_actions", "List Qivra actions", "Qivra", always},
    {"qivra_describe_shortcut",
     "Describe a Qivra shortcut (secret-named values and typed text withheld)", "Qivra", always},
    {"qivra_engine_status", "Qivra engine status and counts", "Qivra", always},
    {"qivra_run_shortcut", "Run a Qivra shortcut", "Qivra", ask},
    {"qivra_create_shortcut", "Create a Qivra shortcut", "Qivra", ask},
    {"qivra_update_shortcut_note", "Update a shortcut Creator\u2019s Note", "Qivra", ask},
    {"qivra_create_action", "Create a Qivra action", "Qivra", ask},
    {"qivra_add_action_to_shortcut", "Add an action to a Qivra shortcut", "Qivra", ask},
    {"qivra_create_hotkey_trigger", "Attach a hotkey to a Qivra shortcut", "Qivra", ask},
    {"qivra_start", "Start the Qivra engine", "Qivra", ask},
    {"qivra_stop", "Stop the Qivra engine", "Qivra", ask},
    {"qivra_save", "Save Qivra data to disk", "Qivra", ask},
    {"shortcuts_list", "List Apple Shortcuts (no Shortcuts app on Linux)", "Qivra", always},
    {"shortcuts_run", "Run an Apple Shortcut (no Shortcuts app on Linux)", "Qivra", ask},
    {"shortcuts_view", "Open an Apple Shortcut (no Shortcuts app on Linux)", "Qivra", ask},
    {"speak", "Speak text aloud (TTS)", "Speech", ask},
    {"listen", "Listen for speech (STT)", "Speech", ask},
}};

constexpr std::string_view unlistedAlways[] = {"check_permissions", "list_voices",
                                               "list_input_devices", "ping"};

}  // namespace

std::span<const MCPToolDefault> listedMCPTools() {
    return listed;
}

const std::set<std::string, std::less<>>& defaultAlwaysMCPTools() {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> all(std::begin(unlistedAlways),
                                               std::end(unlistedAlways));
        for (const auto& tool : listed)
            if (tool.alwaysByDefault) all.emplace(tool.toolName);
        return all;
    }();
    return names;
}

}  // namespace qivra::remote
