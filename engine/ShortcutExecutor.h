#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/InputLane.h"
#include "engine/PluginRunner.h"
#include "models/commands/Action.h"
#include "models/shortcuts/Shortcut.h"
#include "models/store/RecordTable.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/time/EventLoop.h"
#include "platform/time/TaskPool.h"

namespace qivra {

// What the executor is doing: running a shortcut at a command (the index
// counts its active commands from 0), idle, or stopped by forceStop.
struct ExecutionState {
    enum class Case { idle, running, stopped };
    Case state = Case::idle;
    EntityID shortcutID{};
    std::int64_t actionIndex = 0;

    static ExecutionState idle() { return {}; }
    static ExecutionState stopped() { return {Case::stopped, {}, 0}; }
    static ExecutionState running(EntityID shortcut, std::int64_t index) {
        return {Case::running, shortcut, index};
    }
    bool operator==(const ExecutionState&) const = default;
};

// The end of a run: the last previous-result text and the last failure text.
struct ExecutionOutcome {
    std::string output;
    std::optional<std::string> error;

    bool succeeded() const { return !error.has_value(); }
};

// Runs shortcuts: each run walks the shortcut's active commands on its own
// worker, through the plugin runner, with the commands' repeats, output
// destinations and result reactions, and reports back on the main thread.
// Every run has its own stop flag: a stop inside one run ends that run only,
// forceStop ends them all, and the state goes idle once no run is left.
// Runs go on side by side, but a run with a command that posts keys, text
// or pointer events (ActionPlugin::postsInput, or a result typed out) joins
// the executor's InputLane when it starts, takes it before its first such
// command and leaves it after its last (in its last pass) or when it ends:
// runs post in start order, one after the other, runs that post nothing are
// never held, and what a run does after its last posting holds no one.
// At most maxRunningRuns runs go on at once, on as many workers; later runs
// wait in start order, at most maxWaitingRuns of them, and a firing beyond
// those is refused.
class ShortcutExecutor : public std::enable_shared_from_this<ShortcutExecutor> {
public:
    using Completion = std::function<void(const ExecutionOutcome&)>;

    static std::shared_ptr<ShortcutExecutor> create(PluginRunner& runner, platform::EventLoop& loop,
                                                    platform::Clipboard& clipboard,
                                                    platform::AlertPresenter& alerts,
                                                    DebugLog& log);

    static constexpr std::size_t maxRunningRuns = 16;
    static constexpr std::size_t maxWaitingRuns = 256;

    // Starts a run of `shortcut` over copies of it and of the store's
    // commands it references (edits made meanwhile are not seen) and
    // returns at once; `completion` gets the outcome on the main thread.
    // With every run slot and every waiting place taken, the run is refused:
    // onRunRefused is told and the completion gets refusalMessage's text.
    void execute(Shortcut shortcut, const RecordTable<Action>& commands,
                 Completion completion = {});
    // Stops every run at its next check; a plugin call in progress sees the
    // stop through the token its execute was given and ends early where it
    // can.
    void forceStop();

    ExecutionState state() const;
    // The number of runs that have not yet completed, waiting ones too.
    std::size_t liveRuns() const;
    // The runs under way now (at most maxRunningRuns), and those waiting.
    std::size_t runningRuns() const { return pool_.running(); }
    std::size_t waitingRuns() const { return pool_.waiting(); }

    // "<name> was fired too often and was not run".
    static std::string refusalMessage(const std::string& shortcutName);

    // Called on the thread that called execute (first state of a run),
    // else on the main thread.
    std::function<void(const ExecutionState&)> onStateChanged;
    // Every failure text, on the main thread.
    std::function<void(EntityID shortcut, const std::string& text)> onError;
    // Report texts, on the run's worker, synchronously.
    std::function<void(EntityID shortcut, const std::string& text)> onReport;
    // Every shortcut about to run, on the thread that called execute.
    std::function<void(const Shortcut&)> onShortcutWillRun;
    // A run that posts input is starting, on the thread that called execute,
    // before its worker is woken: what its first posting command will ask
    // can be asked here, beside the run's start.
    std::function<void()> onInputRunStarting;
    // A firing refused for want of room, on the thread that called execute.
    std::function<void(const Shortcut&)> onRunRefused;

    // The longest output a "report" destination hands on, in characters.
    static constexpr std::size_t reportLimit = 2000;

private:
    struct Run;
    class Commands;

    ShortcutExecutor(PluginRunner& runner, platform::EventLoop& loop,
                     platform::Clipboard& clipboard, platform::AlertPresenter& alerts,
                     DebugLog& log);

    ExecutionOutcome runPasses(const std::shared_ptr<Run>& run, const Shortcut& shortcut,
                               const Commands& commands);
    // One pass over the active commands; in the run's last pass the lane
    // is left once no posting command is ahead.
    ExecutionOutcome runActionChain(const std::shared_ptr<Run>& run, const Shortcut& shortcut,
                                    const Commands& commands, bool lastPass);
    struct Pass;
    // Runs one command as often as its reference says; true when a false
    // condition asks to skip the next active command.
    bool runCommand(Run& run, Pass& pass, EntityID shortcut, const ActionReference& reference,
                    const Action& action);
    // Whether `action` may post input (its plugin's, or its typed result).
    bool postsInput(const Action& action) const;
    // Waits for the run's turn at the input lane; false when stopped first.
    bool takeInputLane(Run& run);
    // Ends the run's turn (or its place in line); it posts nothing after.
    void leaveInputLane(Run& run);
    void deliverOutput(const std::string& output, const Action& action, EntityID shortcut);
    // `failure`: the command's error, when it failed.
    void applyResultAction(ResultAction reaction, Run& run, EntityID shortcut,
                           const std::string& actionName,
                           const std::optional<std::string>& failure = std::nullopt);
    // Asks whether the run goes on after `actionName`; a failed command's
    // question names its error and offers Stop first.
    bool askToContinue(const std::string& actionName, const std::optional<std::string>& failure);
    void report(EntityID shortcut, const std::string& text);
    void postError(EntityID shortcut, std::string text);
    void postState(const std::shared_ptr<Run>& run, std::int64_t index);
    void finish(const std::shared_ptr<Run>& run);
    void refuse(const Shortcut& shortcut, Completion completion);
    void setState(const ExecutionState& state);
    void pause(double seconds);

    PluginRunner& runner_;
    platform::EventLoop& loop_;
    platform::Clipboard& clipboard_;
    platform::AlertPresenter& alerts_;
    DebugLog& log_;
    InputLane inputLane_;

    mutable std::mutex mutex_;
    ExecutionState state_;
    std::vector<std::shared_ptr<Run>> runs_;
    platform::TaskPool pool_;  // last: dropping its waiting runs uses the members above
};

}  // namespace qivra
