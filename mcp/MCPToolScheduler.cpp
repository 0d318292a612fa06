#include "mcp/MCPToolScheduler.h"

#include <memory>

namespace qivra::mcp {

const std::set<std::string, std::less<>>& MCPToolScheduler::actuationToolNames() {
    static const std::set<std::string, std::less<>> names = {
        "click", "type_text", "press_key", "mouse_move", "mouse_drag", "mouse_scroll", "click_menu",
        "click_element", "dismiss_dialog", "perform_actions", "tile_window", "move_window",
        "focus_window", "activate_app", "set_clipboard", "get_clipboard",
        // Product tools that the running application carries out.
        "qivra_run_shortcut", "qivra_create_shortcut", "qivra_update_shortcut_note",
        "qivra_create_action", "qivra_add_action_to_shortcut", "qivra_create_hotkey_trigger",
        "qivra_start", "qivra_stop", "qivra_save", "shortcuts_run", "shortcuts_view"};
    return names;
}

// The concurrent queue's four workers stand for the four slots: a fifth call
// waits in the queue until one of them is free, and calls are let through in
// submission order.
MCPToolScheduler::MCPToolScheduler()
    : concurrentQueue_("qivra.mcp.tools.concurrent", concurrentSlots),
      actuationQueue_("qivra.mcp.tools.actuation", 1) {}

void MCPToolScheduler::submit(std::string_view toolName, std::function<void()> work) {
    TaskQueue& queue = actuationToolNames().contains(toolName) ? actuationQueue_ : concurrentQueue_;
    if (runner_ != nullptr && runner_->canTakeCall() && queue.claimIdleSlot()) {
        runner_->takeCall([&queue, work = std::move(work)] {
            // The slot is freed even when the call ends in an exception.
            const std::unique_ptr<TaskQueue, void (*)(TaskQueue*)> slot(
                &queue, [](TaskQueue* held) { held->releaseSlot(); });
            work();
        });
        return;
    }
    queue.async(std::move(work));
}

}  // namespace qivra::mcp
