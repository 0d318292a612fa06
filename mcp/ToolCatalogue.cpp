#include "mcp/ToolCatalogue.h"

#include <string>

#include "engine/protocol/ToolSchema.h"

namespace qivra::mcp {
namespace {

// Ends the descriptions of the tools that take or report screen positions.
const std::string coordinateNote =
    "Coordinates are in points (not pixels), global desktop space with origin at the top-left of "
    "the main display; secondary displays may have negative or >main-width coordinates; use "
    "get_windows to obtain window frames.";

nlohmann::json tool(std::string name, std::string description,
                    std::vector<SchemaProperty> properties = {},
                    std::vector<std::string> required = {}) {
    return toolDefinition(std::move(name), std::move(description), std::move(properties),
                          std::move(required), EmptyRequired::listed);
}

// A string array argument.
nlohmann::json stringArray(std::string_view description) {
    nlohmann::json schema = propertySchema("array", description);
    schema["items"] = propertySchema("string");
    return schema;
}

// The capture region of screenshot and compare_screenshots.
nlohmann::json region(std::string_view description) {
    nlohmann::json schema = propertySchema("object", description);
    schema["properties"] = {{"x", propertySchema("number")},
                            {"y", propertySchema("number")},
                            {"width", propertySchema("number")},
                            {"height", propertySchema("number")}};
    return schema;
}

const char* const includeAccessory =
    "Also include menu-bar / agent apps (activationPolicy 'accessory') and add an "
    "'activationPolicy' field to each row. Default: false.";

}  // namespace

nlohmann::json toolCatalogue() {
    nlohmann::json catalogue = nlohmann::json::array();
    catalogue.push_back(tool(
        "screenshot",
        "Capture a screenshot of the entire screen, a specific region, or a single window by id. "
        "Returns a base64-encoded image. Defaults to JPEG for smaller size. For region: " +
            coordinateNote,
        {{"window_id",
          propertySchema("integer",
                         "Capture just this window (id from get_windows). "
                         "Position-independent and unaffected by overlapping windows.")},
         {"region", region("Optional capture region (ignored if window_id given)")},
         {"format", propertySchema("string", "'jpeg' (default, smaller) or 'png' (lossless)")},
         {"quality", propertySchema("number", "JPEG quality 0.0–1.0. Default: 0.8")}}));
    catalogue.push_back(tool(
        "read_screen",
        "Read the accessibility tree (AT-SPI) of the focused app or a specific app. Use "
        "flatten=true for a flat element list instead of a nested tree.",
        {{"app_name",
          propertySchema("string", "Application name (e.g. 'Firefox'). Defaults to focused app.")},
         {"max_depth", propertySchema("integer", "Max tree depth to traverse. Default: 5.")},
         {"max_children", propertySchema("integer", "Max children per element. Default: 50.")},
         {"enhanced", propertySchema("boolean",
                                     "Accepted and ignored: AT-SPI applications need no switch to "
                                     "expose their tree.")},
         {"flatten",
          propertySchema("boolean", "Return a flat list of elements instead of a nested tree.")},
         {"role", propertySchema("string",
                                 "With flatten=true: only include elements with this AX role.")}}));
    catalogue.push_back(tool(
        "find_element",
        "Find UI elements matching criteria. Returns matching elements with positions and "
        "attributes.",
        {{"role",
          propertySchema("string",
                         "AX role to match (e.g. 'AXButton', 'AXTextField', 'AXStaticText')")},
         {"title", propertySchema("string", "Title text to match (case-insensitive substring)")},
         {"value", propertySchema("string", "Value to match (case-insensitive substring)")},
         {"app_name", propertySchema("string", "Application name. Defaults to focused app.")}}));
    catalogue.push_back(tool(
        "click",
        "Click at screen coordinates (or window-relative coordinates when window_id is given). "
        "Prefer click_element when the target has an accessibility element — it doesn't move the "
        "cursor or steal focus. " +
            coordinateNote,
        {{"x",
          propertySchema("number", "X coordinate (screen, or window-relative with window_id)")},
         {"y",
          propertySchema("number", "Y coordinate (screen, or window-relative with window_id)")},
         {"window_id",
          propertySchema("integer",
                         "Interpret x/y as relative to this window's top-left (id from "
                         "get_windows). Robust against window moves.")},
         {"button", propertySchema("string", "'left' (default) or 'right'")},
         {"click_count",
          propertySchema("integer", "Number of clicks. Default: 1. Use 2 for double-click.")}},
        {"x", "y"}));
    catalogue.push_back(tool(
        "click_element",
        "Perform an accessibility action (default AXPress) on a UI element matched by "
        "find_element-style criteria. No cursor movement, no focus steal, no coordinates — the "
        "preferred way to click buttons/checkboxes/menu items. Returns ELEMENT_NOT_FOUND or "
        "ACTION_UNSUPPORTED codes for fallback logic.",
        {{"role", propertySchema("string", "AX role to match (e.g. 'AXButton', 'AXCheckBox')")},
         {"title", propertySchema("string", "Title text to match (case-insensitive substring)")},
         {"value", propertySchema("string", "Value to match (case-insensitive substring)")},
         {"app_name", propertySchema("string", "Application name. Defaults to focused app.")},
         {"index",
          propertySchema("integer", "Which match to act on when several match. Default: 0.")},
         {"action",
          propertySchema("string",
                         "AX action to perform. Default: 'AXPress'. Others: 'AXShowMenu', "
                         "'AXConfirm', 'AXIncrement', 'AXDecrement'.")}}));
    catalogue.push_back(
        tool("type_text",
             "Type a string of text at the current cursor position, as key presses that carry each "
             "character (any script, any keyboard layout). A text over 500 characters is pasted "
             "instead, and fails when the window in front does not take it.",
             {{"text", propertySchema("string", "Text to type")}}, {"text"}));
    catalogue.push_back(
        tool("press_key",
             "Press a key combination on the Linux desktop. Examples: press_key(key:'s', "
             "modifiers:['ctrl']) for Ctrl+S (save), press_key(key:'t', modifiers:['ctrl', "
             "'alt']) for Ctrl+Alt+T, press_key(key:'space', modifiers:['super']) for Super+Space.",
             {{"key", propertySchema("string",
                                     "Key name: a-z, 0-9, return, escape, tab, space, delete, "
                                     "up/down/left/right, f1-f20, home, end, pageup, pagedown")},
              {"modifiers", stringArray("Modifier keys, by the Linux key they press: 'ctrl' "
                                        "(also 'control', and 'cmd'/'command', so 'cmd'+'c' "
                                        "copies), 'alt' (also 'option'/'opt'), 'super' (the "
                                        "Windows/logo key; also 'meta'/'win'), 'shift'")}},
             {"key"}));
    catalogue.push_back(tool("mouse_move",
                             "Move the mouse cursor to a screen position. " + coordinateNote,
                             {{"x", propertySchema("number", "X coordinate")},
                              {"y", propertySchema("number", "Y coordinate")}},
                             {"x", "y"}));
    catalogue.push_back(
        tool("mouse_drag",
             "Drag from one position to another with smooth interpolation. " + coordinateNote,
             {{"from_x", propertySchema("number")},
              {"from_y", propertySchema("number")},
              {"to_x", propertySchema("number")},
              {"to_y", propertySchema("number")},
              {"button", propertySchema("string", "'left' (default) or 'right'")}},
             {"from_x", "from_y", "to_x", "to_y"}));
    catalogue.push_back(tool(
        "mouse_scroll",
        "Scroll the mouse wheel. Positive delta_y = scroll up, negative = scroll down.",
        {{"delta_y", propertySchema("integer", "Vertical scroll (positive=up, negative=down)")},
         {"delta_x",
          propertySchema("integer", "Horizontal scroll (positive=left, negative=right)")},
         {"x", propertySchema("number", "Optional: move mouse here before scrolling")},
         {"y", propertySchema("number", "Optional: move mouse here before scrolling")}},
        {"delta_y"}));
    catalogue.push_back(
        tool("get_windows",
             "List all visible windows, optionally filtered by application. Each row includes app, "
             "title, position, size, the owning pid, and id (the window_id accepted by "
             "screenshot/click/focus_window/move_window/tile_window); app is \"\" for a window "
             "whose application is unknown. " +
                 coordinateNote,
             {{"app_name", propertySchema("string", "Filter by application name")}}));
    catalogue.push_back(
        tool("move_window",
             "Move and/or resize a window by application name or window id. " + coordinateNote,
             {{"app_name", propertySchema("string", "Application name (or use window_id)")},
              {"window_id",
               propertySchema("integer", "Window id from get_windows (alternative to app_name)")},
              {"window_title",
               propertySchema("string", "Window title substring. Uses first window if omitted.")},
              {"x", propertySchema("number", "New X position")},
              {"y", propertySchema("number", "New Y position")},
              {"width", propertySchema("number", "New width")},
              {"height", propertySchema("number", "New height")}}));
    catalogue.push_back(tool(
        "tile_window",
        "Tile a window to a screen region: left, right, top, bottom, top_left, top_right, "
        "bottom_left, bottom_right, center, or fill. Uses pure frame layout math applied via "
        "Accessibility (no menu-bar hacks).",
        {{"position",
          propertySchema("string",
                         "Tile position: left, right, top, bottom, top_left, top_right, "
                         "bottom_left, bottom_right, center, fill")},
         {"window_id", propertySchema("integer", "Window id from get_windows (preferred)")},
         {"app_name", propertySchema("string", "Application name (if no window_id)")},
         {"window_title", propertySchema("string", "Window title substring")},
         {"screen", propertySchema("integer", "Screen index (0 = main). Default: main screen.")}},
        {"position"}));
    catalogue.push_back(
        tool("focus_window",
             "Bring a window to front and activate its application. Accepts app_name or window_id.",
             {{"app_name", propertySchema("string", "Application name (or use window_id)")},
              {"window_id",
               propertySchema("integer", "Window id from get_windows (alternative to app_name)")},
              {"window_title", propertySchema("string", "Window title substring")}}));
    catalogue.push_back(tool(
        "activate_app", "Activate (bring to front) an application by name.",
        {{"app_name",
          propertySchema("string", "Application name (e.g. 'Firefox', 'Text Editor', 'Files')")}},
        {"app_name"}));
    catalogue.push_back(tool(
        "list_apps",
        "List all running GUI applications with names, PIDs, and status. Menu-bar/agent apps are "
        "hidden unless include_accessory=true.",
        {{"include_accessory", propertySchema("boolean", includeAccessory)}}));
    catalogue.push_back(tool(
        "launch_app",
        "Launch an application by path or bundle_id. Detached from the launching shell — survives "
        "after run_shell returns.",
        {{"path", propertySchema("string",
                                 "Path to the application's desktop entry (.desktop file) or "
                                 "program (supports ~)")},
         {"bundle_id", propertySchema("string",
                                      "Desktop-file id, e.g. 'org.gnome.TextEditor' "
                                      "(alternative to path)")},
         {"args", stringArray("Command-line arguments")},
         {"activate", propertySchema("boolean", "Bring to front after launch. Default: true.")},
         {"wait", propertySchema("boolean", "Wait until process is running. Default: true.")},
         {"timeout_s", propertySchema("number", "Launch/wait timeout. Default: 15, max: 120.")}}));
    catalogue.push_back(
        tool("list_app_instances",
             "List all running instances of an app (by name or bundle_id) with pid, active/hidden "
             "state, and process_state (running/stopped/traced/zombie).",
             {{"name", propertySchema("string", "App name substring")},
              {"bundle_id", propertySchema("string", "Exact bundle id (alternative to name)")},
              {"include_accessory", propertySchema("boolean", includeAccessory)}}));
    catalogue.push_back(tool(
        "kill_app",
        "Send TERM or KILL to an app by pid, bundle_id, or name. A pid must belong to a running "
        "GUI application or have been started by launch_app in this session; pid <= 1, the server "
        "and its parent are never signalled (error code TARGET_NOT_ALLOWED).",
        {{"pid", propertySchema("integer", "Process id")},
         {"bundle_id", propertySchema("string", "Kill all instances of this bundle")},
         {"name", propertySchema("string", "Kill all instances with this app name")},
         {"signal", propertySchema("string", "TERM (default) or KILL")}}));
    catalogue.push_back(tool("get_frontmost_blocker",
                             "Detect dialogs blocking the UI: windows kept above the others and "
                             "windows titled like a blocking prompt ('not responding', 'would "
                             "like to', 'accessibility', 'screen recording'). Read-only."));
    catalogue.push_back(tool(
        "dismiss_dialog",
        "Press a button on a modal system dialog via Accessibility (e.g. OK, Don't Send).",
        {{"button_title", propertySchema("string", "Button label to press. Default: OK.")},
         {"app_name", propertySchema("string", "Optional: scope to dialog owned by this app")}}));
    catalogue.push_back(tool(
        "query_log",
        "Query the system journal (systemd-journald). Filter by process, subsystem (systemd unit), "
        "or a predicate (docs/LOG_PREDICATES.md). "
        "Policy default is ask (reads every process's logs). A malformed predicate returns "
        "INVALID_ARGS.",
        {{"process",
          propertySchema("string",
                         "Process name filter (the journal's _COMM or SYSLOG_IDENTIFIER)")},
         {"subsystem",
          propertySchema("string",
                         "systemd unit filter (system or user unit), e.g. 'ssh.service'")},
         {"predicate",
          propertySchema(
              "string",
              "Predicate over process, subsystem, category, messageType and composedMessage, e.g. "
              "process == 'sshd' AND composedMessage CONTAINS 'fail'")},
         {"last_s",
          propertySchema("number", "How many seconds back to search. Default: 60, max: 3600.")},
         {"limit", propertySchema("integer", "Max entries. Default: 100, max: 500.")}}));
    catalogue.push_back(
        tool("run_shell",
             "Execute a command line in a POSIX shell (zsh when installed, else /bin/sh) and "
             "return stdout, stderr, and exit code.",
             {{"command", propertySchema("string", "Shell command to execute")},
              {"timeout", propertySchema("integer", "Timeout in seconds. Default: 30")},
              {"working_directory",
               propertySchema("string", "Working directory. Default: home directory.")}},
             {"command"}));
    catalogue.push_back(
        tool("get_clipboard", "Get the current text contents of the system clipboard."));
    catalogue.push_back(tool("set_clipboard", "Set the system clipboard text contents.",
                             {{"text", propertySchema("string", "Text to put on clipboard")}},
                             {"text"}));
    catalogue.push_back(tool(
        "open_url", "Open a URL in the default browser or associated application.",
        {{"url", propertySchema("string", "URL to open (e.g. 'https://example.com')")}}, {"url"}));
    catalogue.push_back(tool(
        "click_menu", "Click a menu item in an application's menu bar. The app is activated first.",
        {{"app_name", propertySchema("string", "Application name")},
         {"menu_path", stringArray("Menu path, e.g. ['File', 'Save As...']")}},
        {"app_name", "menu_path"}));
    catalogue.push_back(tool(
        "speak",
        "Speak text aloud using text-to-speech. The AI's voice — use this to communicate verbally "
        "with the user. Use list_voices to see available voices.",
        {{"text", propertySchema("string", "Text to speak aloud")},
         {"voice", propertySchema("string",
                                  "Voice name as list_voices lists it. Use list_voices to see "
                                  "all options. Default: system default voice.")},
         {"rate",
          propertySchema("integer",
                         "Speaking rate in words per minute. Default: ~175-200. Range: 50-500.")},
         {"wait",
          propertySchema("boolean",
                         "If true (default), block until speech finishes. If false, speak in "
                         "background and return immediately.")}},
        {"text"}));
    catalogue.push_back(tool("stop_speaking", "Stop any text-to-speech currently playing."));
    catalogue.push_back(tool(
        "listen",
        "Listen for speech through the microphone and return transcribed text (speech-to-text). "
        "Requires Microphone and Speech Recognition permissions. Use check_permissions first to "
        "verify.",
        {{"duration",
          propertySchema("number",
                         "How many seconds to listen for speech. Default: 5. Range: 1-60.")},
         {"language",
          propertySchema("string",
                         "Language/locale for recognition (e.g. 'en-US', 'es-ES', 'ja-JP', "
                         "'fr-FR'). Default: 'en-US'.")}}));
    catalogue.push_back(
        tool("list_voices",
             "List available text-to-speech voices installed on this computer. Voice names can be "
             "used with "
             "the speak tool.",
             {{"language",
               propertySchema("string",
                              "Filter by language (e.g. 'en' for English, 'es' for Spanish). "
                              "Optional — returns all voices if omitted.")}}));
    catalogue.push_back(tool("list_input_devices",
                             "List available audio input devices (microphones). Shows which "
                             "device is the default input. Use this to diagnose audio issues with "
                             "the listen tool."));
    catalogue.push_back(tool("check_permissions",
                             "Check the status of all desktop permissions needed by Qivra MCP "
                             "(Accessibility, Screen Recording, Microphone, Speech Recognition). "
                             "Returns which are granted and how to enable missing ones. Call this "
                             "first when tools fail or during setup."));
    catalogue.push_back(tool(
        "request_permission",
        "Request a specific permission. The Linux desktop has no permission dialogs: the answer "
        "says whether the permission is there and, if not, how to grant it.",
        {{"permission",
          propertySchema("string",
                         "Permission to request: 'accessibility', 'screen_recording', "
                         "'microphone', or 'speech_recognition'")}},
        {"permission"}));
    catalogue.push_back(tool(
        "check_policy",
        "No-side-effect policy probe: the effective policy level (always/ask/deny) for one tool "
        "or all tools, whether the Qivra Pro approval broker and shortcut bridge (qivra_* tools) "
        "are reachable, and current rate-limit headroom (including any active burst). Call before "
        "a test run to plan around approvals.",
        {{"tool", propertySchema("string", "Tool name to check. Omit for all tools.")}}));
    catalogue.push_back(tool(
        "boost_rate_limit",
        "Temporarily lift the actuating-tool rate limit: unlimited actuations for up to 20 "
        "seconds, then the normal budget resumes automatically. Call again to extend for another "
        "burst. Policy-gated like other actuating tools, but never blocked by the rate limiter "
        "itself.",
        {{"seconds", propertySchema("number", "Burst duration in seconds, 1–20. Default: 20.")}}));
    catalogue.push_back(tool(
        "wait_until",
        "Poll until a window or UI element appears (or disappears with negate=true) instead of "
        "sleep-and-screenshot loops. Returns the matched window/element, or a TIMEOUT error code.",
        {{"window_title",
          propertySchema("string",
                         "Wait for a window whose title contains this (case-insensitive)")},
         {"role",
          propertySchema("string",
                         "Wait for an element with this AX role (combine with title/value)")},
         {"title", propertySchema("string", "Element title substring (element condition)")},
         {"value", propertySchema("string", "Element value substring (element condition)")},
         {"app_name", propertySchema("string", "Scope the search to this app")},
         {"negate",
          propertySchema("boolean",
                         "Wait for the condition to become false (disappearance). Default: "
                         "false.")},
         {"timeout_s", propertySchema("number", "Max seconds to wait. Default: 10, max: 120.")},
         {"poll_interval_s", propertySchema("number", "Seconds between polls. Default: 0.5.")}}));
    catalogue.push_back(tool(
        "compare_screenshots",
        "Machine-checkable visual assertions. mode='snapshot' stores a baseline capture under a "
        "label; mode='diff' captures again and returns percent-changed, the changed-region rect, "
        "and a cropped image of what changed. Use the same window_id/region for both calls. At "
        "most 8 baselines are kept (least-recently-used label evicted).",
        {{"mode",
          propertySchema("string",
                         "'snapshot' (store baseline) or 'diff' (compare against baseline). "
                         "Default: 'diff'.")},
         {"label", propertySchema("string",
                                  "Baseline label, for multiple concurrent comparisons. Default: "
                                  "'default'.")},
         {"window_id", propertySchema("integer",
                                      "Capture this window (id from get_windows). Recommended — "
                                      "position-independent.")},
         {"region", region("Screen region to capture (ignored if window_id given)")},
         {"tolerance",
          propertySchema("integer",
                         "Per-channel difference (0–255) to ignore as noise. Default: 8.")},
         {"include_changed_crop",
          propertySchema("boolean", "Attach a JPEG crop of the changed region. Default: true.")}}));
    catalogue.push_back(tool(
        "send_agent_message",
        "Send a message to a named channel on this computer's agent message bus (persisted JSONL "
        "under "
        "Qivra's data folder). Lets multiple AI agents on this machine coordinate.",
        {{"channel", propertySchema("string", "Channel name (alphanumeric, dash, underscore)")},
         {"body", propertySchema("string", "Message text (max 64 KB)")},
         {"from", propertySchema("string", "Sender name shown to readers. Default: 'anonymous'.")}},
        {"channel", "body"}));
    catalogue.push_back(tool(
        "read_agent_messages",
        "Read messages from a named channel on the agent message bus. Omit channel to list "
        "available channels. Use since_id for incremental reads.",
        {{"channel", propertySchema("string", "Channel name. Omit to list channels.")},
         {"since_id", propertySchema("integer",
                                     "Only return messages with id greater than this. Default: 0 "
                                     "(all).")},
         {"limit",
          propertySchema("integer",
                         "Max messages to return (newest kept). Default: 50, max: 200.")}}));
    catalogue.push_back(tool(
        "shell_session",
        "Persistent named shell sessions on a real PTY that survive between tool calls — keep a "
        "dev server, REPL, or long build running and come back to it. Actions: start (the user's "
        "login "
        "shell unless 'shell' names another, optional first command), send (type input), read "
        "(fetch output incrementally via "
        "cursor; optional timeout_s to wait for new output), kill, list. Unlike run_shell, output "
        "streams and state persists. Exited sessions are reaped after their output has been read "
        "once (or after 10 minutes). The child environment excludes QIVRA_MCP_TOKEN and other "
        "Qivra/MCP secrets.",
        {{"action", propertySchema(
                        "string", "'start' | 'send' | 'read' | 'kill' | 'list'. Default: 'list'.")},
         {"session",
          propertySchema("string",
                         "Session name (alphanumeric, dash, underscore). Auto-generated on "
                         "start if omitted; optional on other actions when exactly one "
                         "session exists.")},
         {"shell", propertySchema("string",
                                  "start: interpreter path: /bin/bash, /bin/sh, /bin/zsh (when "
                                  "installed) or another absolute path listed in /etc/shells. "
                                  "Default: the user's login shell.")},
         {"command",
          propertySchema("string", "start: run this command immediately after the shell spawns")},
         {"cwd", propertySchema("string", "start: working directory (supports ~)")},
         {"input", propertySchema("string", "send: text to type into the session")},
         {"append_newline",
          propertySchema("boolean", "send: append \\n (press return). Default: true.")},
         {"since_cursor",
          propertySchema("integer",
                         "read: only return output after this cursor (from the previous "
                         "read/send). Default: 0.")},
         {"timeout_s",
          propertySchema("number",
                         "read: wait up to this many seconds for new output. Default: 0 "
                         "(return immediately), max 60.")},
         {"signal", propertySchema("string", "kill: 'TERM' (default) or 'KILL'")}}));
    catalogue.push_back(tool(
        "set_agent_identity",
        "Tell Qivra who you are. Your name is stamped on every audit-log entry and used as the "
        "default 'from' on agent-bus messages. Call once at session start (e.g. 'qivra-agent' or "
        "'release-helper'). Also settable via the QIVRA_AGENT_NAME env var.",
        {{"name", propertySchema("string", "Agent name, 1–64 chars")}}, {"name"}));

    nlohmann::json step = {
        {"type", "object"},
        {"properties", {{"tool", propertySchema("string")}, {"args", propertySchema("object")}}},
        {"required", nlohmann::json::array({"tool"})}};
    nlohmann::json steps = propertySchema(
        "array",
        "Ordered steps: [{tool: 'click', args: {x: 1, y: 2}}, {tool: 'type_text', args: {text: "
        "'hi'}}, {tool: 'sleep', args: {seconds: 0.5}}, ...]");
    steps["items"] = std::move(step);
    catalogue.push_back(tool(
        "perform_actions",
        "Run a sequence of interaction steps in one tool call with a single rate-limit slot. "
        "Policy is enforced per step: a step whose tool is set to deny fails with POLICY_DENIED; "
        "the distinct ask-level tools in the batch are approved once, up front. Steps may use: "
        "click, click_element, type_text, press_key, mouse_move, mouse_drag, mouse_scroll, "
        "wait_until, find_element, sleep, qivra_run_shortcut. Max 50 steps.",
        {{"steps", std::move(steps)},
         {"abort_on_failure",
          propertySchema("boolean", "Stop at the first failed step. Default: true.")}},
        {"steps"}));
    return catalogue;
}

}  // namespace qivra::mcp
