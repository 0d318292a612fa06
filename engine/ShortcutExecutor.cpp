#include "engine/ShortcutExecutor.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/CommandDiagnostics.h"
#include "platform/text/Graphemes.h"

namespace qivra {

struct ShortcutExecutor::Run {
    EntityID shortcutID{};
    std::stop_source stop;
    std::int64_t actionIndex = 0;  // main thread only
    // Its place at the input lane while it has commands that post input
    // ahead; read and written on the run's worker after execute.
    std::optional<InputLane::Ticket> laneTicket;
    bool holdsLane = false;

    bool stopped() const { return stop.stop_requested(); }
};

// The run's own copy of the store's commands that its shortcut references,
// found by identifier; the first command with an identifier wins, as in the
// store. A run on a large library copies a few commands, not the library.
class ShortcutExecutor::Commands {
public:
    Commands(const Shortcut& shortcut, const RecordTable<Action>& store) {
        std::unordered_set<EntityID> referenced;
        for (const auto& reference : shortcut.actions)
            referenced.insert(reference.actionID);
        for (const auto& command : store)
            if (referenced.contains(command.id)) commands_.push_back(command);
        for (std::size_t i = 0; i < commands_.size(); ++i)
            index_.emplace(commands_[i].id, i);
    }
    const Action* find(EntityID id) const {
        auto found = index_.find(id);
        return found == index_.end() ? nullptr : &commands_[found->second];
    }

private:
    std::vector<Action> commands_;
    std::unordered_map<EntityID, std::size_t> index_;
};

struct ShortcutExecutor::Pass {
    std::string previous;
    std::optional<std::string> error;
};

namespace {

constexpr std::string_view outputDestinationKey = "outputDestination";

std::string idText(EntityID id) {
    return id.description();
}

// A result as the debug lines show it: its case, and its payload in
// parentheses ("successWithOutput(\"text\")", "condition(false)", "success").
std::string describe(const PluginResult& result) {
    switch (result.kind()) {
        case PluginResult::Kind::successWithOutput:
            return "successWithOutput(\"" + *result.output() + "\")";
        case PluginResult::Kind::condition:
            return "condition(" + *result.output() + ")";
        case PluginResult::Kind::failure:
            return "failure(\"" + *result.failureMessage() + "\")";
        case PluginResult::Kind::success:
            return "success";
        case PluginResult::Kind::stopped:
            return "stopped";
    }
    return "unknown";
}

}  // namespace

std::shared_ptr<ShortcutExecutor> ShortcutExecutor::create(PluginRunner& runner,
                                                           platform::EventLoop& loop,
                                                           platform::Clipboard& clipboard,
                                                           platform::AlertPresenter& alerts,
                                                           DebugLog& log) {
    return std::shared_ptr<ShortcutExecutor>(
        new ShortcutExecutor(runner, loop, clipboard, alerts, log));
}

ShortcutExecutor::ShortcutExecutor(PluginRunner& runner, platform::EventLoop& loop,
                                   platform::Clipboard& clipboard, platform::AlertPresenter& alerts,
                                   DebugLog& log)
    : runner_(runner),
      loop_(loop),
      clipboard_(clipboard),
      alerts_(alerts),
      log_(log),
      inputLane_(loop),
      pool_(loop, maxRunningRuns) {}

std::string ShortcutExecutor::refusalMessage(const std::string& shortcutName) {
    return shortcutName + " was fired too often and was not run";
}

ExecutionState ShortcutExecutor::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::size_t ShortcutExecutor::liveRuns() const {
    std::lock_guard lock(mutex_);
    return runs_.size();
}

void ShortcutExecutor::setState(const ExecutionState& state) {
    {
        std::lock_guard lock(mutex_);
        state_ = state;
    }
    if (onStateChanged) onStateChanged(state);
}

void ShortcutExecutor::execute(Shortcut shortcut, const RecordTable<Action>& store,
                               Completion completion) {
    auto run = std::make_shared<Run>();
    run->shortcutID = shortcut.id;
    bool othersLive = false;
    {
        // Runs leave the list on the main thread after they end, so it never
        // counts fewer than the pool holds: room here is room there.
        std::lock_guard lock(mutex_);
        othersLive = !runs_.empty();
        if (runs_.size() < maxRunningRuns + maxWaitingRuns)
            runs_.push_back(run);
        else
            run.reset();
    }
    if (!run) return refuse(shortcut, std::move(completion));
    Commands commands(shortcut, store);
    // In line now, so that runs started together post in start order.
    if (std::ranges::any_of(shortcut.actions, [&](const ActionReference& reference) {
            const Action* command = commands.find(reference.actionID);
            return reference.isActive && command && postsInput(*command);
        })) {
        run->laneTicket = inputLane_.join();
        if (onInputRunStarting) onInputRunStarting();
    }
    // The earlier run goes on beside this one, with its own stop flag.
    if (othersLive)
        log_.write("executor: WARNING — still running, starting another run of '" + shortcut.name +
                   "' beside it");
    setState(ExecutionState::running(shortcut.id, 0));
    if (onShortcutWillRun) onShortcutWillRun(shortcut);

    pool_.async([weak = weak_from_this(), run, shortcut = std::move(shortcut),
                 commands = std::move(commands), completion = std::move(completion)]() mutable {
        auto self = weak.lock();
        if (!self) return;
        ExecutionOutcome outcome = self->runPasses(run, shortcut, commands);
        self->leaveInputLane(*run);
        self->loop_.post([weak, run, outcome = std::move(outcome), completion] {
            if (auto executor = weak.lock()) executor->finish(run);
            if (completion) completion(outcome);
        });
    });
}

void ShortcutExecutor::refuse(const Shortcut& shortcut, Completion completion) {
    log_.write("executor: " + std::to_string(maxRunningRuns + maxWaitingRuns) +
               " runs under way or waiting — '" + shortcut.name + "' not run");
    if (onRunRefused) onRunRefused(shortcut);
    if (completion)
        loop_.post([completion = std::move(completion), text = refusalMessage(shortcut.name)] {
            completion({"", text});
        });
}

void ShortcutExecutor::forceStop() {
    {
        std::lock_guard lock(mutex_);
        for (auto& run : runs_)
            run->stop.request_stop();
    }
    setState(ExecutionState::stopped());
}

void ShortcutExecutor::finish(const std::shared_ptr<Run>& run) {
    std::shared_ptr<Run> latest;
    bool showLatest = false;
    {
        std::lock_guard lock(mutex_);
        std::erase(runs_, run);
        if (!runs_.empty()) {
            latest = runs_.back();
            showLatest = state_.state == ExecutionState::Case::running;
        }
    }
    if (!latest)
        setState(ExecutionState::idle());
    else if (showLatest)
        setState(ExecutionState::running(latest->shortcutID, latest->actionIndex));
}

void ShortcutExecutor::postState(const std::shared_ptr<Run>& run, std::int64_t index) {
    loop_.post([weak = weak_from_this(), run, index] {
        auto self = weak.lock();
        if (!self || run->stopped()) return;
        run->actionIndex = index;
        self->setState(ExecutionState::running(run->shortcutID, index));
    });
}

void ShortcutExecutor::postError(EntityID shortcut, std::string text) {
    loop_.post([weak = weak_from_this(), shortcut, text = std::move(text)] {
        if (auto self = weak.lock(); self && self->onError) self->onError(shortcut, text);
    });
}

void ShortcutExecutor::report(EntityID shortcut, const std::string& text) {
    if (onReport) onReport(shortcut, text);
}

void ShortcutExecutor::pause(double seconds) {
    if (seconds > 0) loop_.sleepFor(platform::seconds(seconds));
}

ExecutionOutcome ShortcutExecutor::runPasses(const std::shared_ptr<Run>& run,
                                             const Shortcut& shortcut, const Commands& commands) {
    const std::int64_t passes = shortcut.repeatCount;  // 0: until stopped
    ExecutionOutcome outcome;
    if (passes < 0) return outcome;
    for (std::int64_t pass = 1; !run->stopped(); ++pass) {
        outcome = runActionChain(run, shortcut, commands, pass == passes);
        if (pass == passes || run->stopped()) break;
        pause(shortcut.repeatPause);
    }
    return outcome;
}

ExecutionOutcome ShortcutExecutor::runActionChain(const std::shared_ptr<Run>& run,
                                                  const Shortcut& shortcut,
                                                  const Commands& commands, bool lastPass) {
    std::vector<const ActionReference*> active;
    // Past the last active command that posts input.
    std::size_t postingEnd = 0;
    for (const auto& reference : shortcut.actions)
        if (reference.isActive) {
            active.push_back(&reference);
            if (const Action* command = commands.find(reference.actionID);
                command && postsInput(*command))
                postingEnd = active.size();
        }
    log_.write("executor: runActionChain '" + shortcut.name + "' — " +
               std::to_string(active.size()) + " active actions");

    Pass pass;
    for (std::size_t i = 0; i < active.size() && !run->stopped();) {
        const ActionReference& reference = *active[i];
        const Action* action = commands.find(reference.actionID);
        if (!action) {
            const std::string id = idText(reference.actionID);
            log_.write("executor: action " + id + " NOT FOUND in dataStore");
            pass.error = "Action " + id + " not found";
            postError(shortcut.id, *pass.error);
            ++i;
            continue;
        }
        log_.write("executor: action[" + std::to_string(i) + "] '" + action->name +
                   "' class=" + action->pluginClass + " keys=" + quotedKeys(action->data));
        postState(run, static_cast<std::int64_t>(i));
        const bool skipNext = runCommand(*run, pass, shortcut.id, reference, *action);
        if (skipNext && i + 1 < active.size()) {
            const EntityID nextID = active[i + 1]->actionID;
            const Action* next = commands.find(nextID);
            log_.write("executor: condition false — skipping next active action '" +
                       (next ? next->name : "Action " + idText(nextID)) + "'");
            i += 2;
        } else {
            ++i;
        }
        // The run posts nothing more: later runs may post while it goes on.
        if (lastPass && i >= postingEnd) leaveInputLane(*run);
    }
    return {pass.previous, pass.error};
}

bool ShortcutExecutor::runCommand(Run& run, Pass& pass, EntityID shortcut,
                                  const ActionReference& reference, const Action& action) {
    // Without run settings a command runs once; 0 counts as 1 and -1 repeats
    // until the run is stopped.
    const std::int64_t repeats = reference.runParams ? reference.runParams->repeatCount : 1;
    const double repeatPause = reference.runParams ? reference.runParams->repeatPause : 0;
    const ResultAction onSuccess =
        reference.resultParams ? reference.resultParams->onSuccess : ResultAction::continueNext;
    const ResultAction onFailure =
        reference.resultParams ? reference.resultParams->onFailure : ResultAction::stop;

    auto fail = [&](const std::string& message) {
        pass.error = action.name + ": " + message;
        applyResultAction(onFailure, run, shortcut, action.name, message);
        postError(shortcut, *pass.error);
    };
    if (repeats < -1) {
        // Outside the model: refuse it rather than guess a count.
        fail("The repeat count " + std::to_string(repeats) +
             " is not valid. Use -1 to repeat until the shortcut stops, or a count of 1 or more.");
        return false;
    }
    const std::int64_t times = repeats == 0 ? 1 : repeats;
    if (postsInput(action) && !takeInputLane(run)) return false;
    bool skipNext = false;
    for (std::int64_t done = 0; (times == -1 || done < times) && !run.stopped(); ++done) {
        const PluginResult result = runner_.run(action, pass.previous, run.stop.get_token());
        log_.write("executor: result for '" + action.name + "' → " + describe(result));
        switch (result.kind()) {
            case PluginResult::Kind::successWithOutput:
                deliverOutput(*result.output(), action, shortcut);
                applyResultAction(onSuccess, run, shortcut, action.name);
                pass.previous = *result.output();
                break;
            case PluginResult::Kind::condition:
                pass.previous = *result.output();
                skipNext = !*result.conditionValue();
                applyResultAction(onSuccess, run, shortcut, action.name);
                break;
            case PluginResult::Kind::failure:
                fail(*result.failureMessage());
                break;
            case PluginResult::Kind::success:
                applyResultAction(onSuccess, run, shortcut, action.name);
                break;
            case PluginResult::Kind::stopped:
                run.stop.request_stop();
                break;
        }
        if (!run.stopped()) pause(repeatPause);
    }
    return skipNext;
}

bool ShortcutExecutor::postsInput(const Action& action) const {
    if (const ActionPlugin* plugin = runner_.plugin(action); plugin && plugin->postsInput())
        return true;
    const auto destination = action.data.find(std::string(outputDestinationKey));
    return destination != action.data.end() && destination->second.stringValue() == "type";
}

bool ShortcutExecutor::takeInputLane(Run& run) {
    if (run.holdsLane || !run.laneTicket) return true;
    run.holdsLane = inputLane_.take(*run.laneTicket, run.stop.get_token());
    return run.holdsLane;
}

void ShortcutExecutor::leaveInputLane(Run& run) {
    if (!run.laneTicket) return;
    inputLane_.leave(*std::exchange(run.laneTicket, std::nullopt));
    run.holdsLane = false;
}

void ShortcutExecutor::deliverOutput(const std::string& output, const Action& action,
                                     EntityID shortcut) {
    std::string destination = "next";
    if (auto found = action.data.find(std::string(outputDestinationKey));
        found != action.data.end())
        destination = found->second.stringValue().value_or("next");

    if (destination == "next" || destination == "none") return;
    if (destination == "clipboard") {
        clipboard_.setText(output);
    } else if (destination == "type") {
        // Typed literally: runRaw expands no templates.
        Action typing{EntityID(0),
                      "Type action result",
                      "KeyboardShortcut",
                      {{"actionType", AnyCodable(std::int64_t{1})},
                       {"text", AnyCodable(output)},
                       {"usePaste", AnyCodable(true)}}};
        const PluginResult result = runner_.runRaw(typing);
        if (auto message = result.failureMessage())
            postError(shortcut, "Could not type result: " + *message);
    } else if (destination == "report") {
        report(shortcut,
               "Result from " + action.name + ": " + platform::graphemePrefix(output, reportLimit));
    } else if (destination == "alert") {
        alerts_.runModal({action.name, output, {"OK"}, platform::AlertStyle::Warning});
    } else {
        log_.write("executor: unknown output destination '" + destination + "'");
    }
}

void ShortcutExecutor::applyResultAction(ResultAction reaction, Run& run, EntityID shortcut,
                                         const std::string& actionName,
                                         const std::optional<std::string>& failure) {
    // A command that failed is never reported as completed; its error is reported apart.
    const std::string outcome = (failure ? "Failed: " : "Completed: ") + actionName;
    switch (reaction) {
        case ResultAction::continueNext:
            return;
        case ResultAction::reportAndContinue:
            report(shortcut, outcome);
            return;
        case ResultAction::messageAndContinue:
            report(shortcut, "Message: " + actionName);
            return;
        case ResultAction::stop:
            run.stop.request_stop();
            return;
        case ResultAction::reportAndStop:
            report(shortcut, outcome);
            run.stop.request_stop();
            return;
        case ResultAction::messageAndStop:
            report(shortcut, "Message: " + actionName);
            run.stop.request_stop();
            return;
        default:
            if (!askToContinue(actionName, failure)) run.stop.request_stop();
    }
}

bool ShortcutExecutor::askToContinue(const std::string& actionName,
                                     const std::optional<std::string>& failure) {
    if (!failure)
        return alerts_.runModal(
                   {"Continue shortcut?",
                    "Action '" + actionName + "' completed. Continue running the shortcut?",
                    {"Continue", "Stop"},
                    platform::AlertStyle::Warning}) == 0;
    // After a failure, stopping is what Return and Escape choose.
    platform::Alert alert{"Action \u201C" + actionName + "\u201D Failed",
                          *failure + "\n\nContinue running the shortcut?",
                          {"Stop", "Continue"},
                          platform::AlertStyle::Warning};
    return alerts_.runModal(alert) == 1;
}

}  // namespace qivra
