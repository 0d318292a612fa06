#include "engine/ShortcutExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/engine/FakePlugin.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

using testing::FakePlugin;

PluginResult output(std::string text) {
    return PluginResult::successWithOutput(std::move(text));
}

class ShortcutExecutorTest : public ::testing::Test {
protected:
    ShortcutExecutorTest() {
        executor->onError = [this](EntityID, const std::string& text) { errors.push_back(text); };
        executor->onReport = [this](EntityID, const std::string& text) {
            std::lock_guard lock(reportsMutex);
            reports.push_back(text);
        };
        executor->onStateChanged = [this](const ExecutionState& state) {
            states.push_back({elapsed(), state});
        };
    }

    double elapsed() const { return platform::toSeconds(loop.now() - start); }

    // A plugin under `classKey` answering with `answer`, registered.
    std::shared_ptr<FakePlugin> plugin(const std::string& classKey,
                                       FakePlugin::Answer answer = {}) {
        auto fake = std::make_shared<FakePlugin>(classKey, std::move(answer));
        runner.registerPlugin(fake, classKey);
        return fake;
    }
    // A plugin that sleeps `seconds` on the run's worker, then answers.
    std::shared_ptr<FakePlugin> slowPlugin(const std::string& classKey, double seconds,
                                           PluginResult answer = PluginResult::success()) {
        return plugin(classKey, [this, seconds, answer](const AnyCodableMap&) {
            loop.sleepFor(platform::seconds(seconds));
            return answer;
        });
    }
    // A command in the store, and a reference to it.
    ActionReference add(const std::string& name, const std::string& pluginClass,
                        AnyCodableMap data = {}) {
        const EntityID id(static_cast<std::uint32_t>(commands.size() + 1));
        commands.push_back(Action{id, name, pluginClass, std::move(data), std::nullopt});
        return ActionReference{id, true, std::nullopt, std::nullopt};
    }
    static Shortcut shortcut(std::vector<ActionReference> actions, std::int64_t repeatCount = 1,
                             float repeatPause = 0) {
        Shortcut made;
        made.id = EntityID(100);
        made.name = "Test shortcut";
        made.actions = std::move(actions);
        made.repeatCount = repeatCount;
        made.repeatPause = repeatPause;
        return made;
    }
    // Runs to completion on virtual time.
    ExecutionOutcome run(const Shortcut& made) {
        std::optional<ExecutionOutcome> outcome;
        executor->execute(made, commands, [&](const ExecutionOutcome& done) { outcome = done; });
        EXPECT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(3600)));
        return outcome.value_or(ExecutionOutcome{"", "did not finish"});
    }
    // The debug lines without their time stamps.
    std::vector<std::string> debugLines() const {
        std::ifstream in(folder / "qivra_debug.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find("] ") + 2));
        return lines;
    }

    platform::VirtualTimeLoop loop;
    platform::TimePoint start = loop.now();
    platform::SimClipboard clipboard{loop};
    platform::SimAlertPresenter alerts{loop};
    testing::TempFolder folder;
    DebugLog log{folder.path(), loop};
    PluginRunner runner{clipboard, loop};
    std::shared_ptr<ShortcutExecutor> executor =
        ShortcutExecutor::create(runner, loop, clipboard, alerts, log);
    std::vector<Action> commands;

    std::vector<std::string> errors;
    std::mutex reportsMutex;
    std::vector<std::string> reports;
    std::vector<std::pair<double, ExecutionState>> states;
};

TEST_F(ShortcutExecutorTest, AFalseConditionSkipsTheNextActiveCommand) {
    plugin("ConditionalAction", [](auto&) { return PluginResult::condition(false); });
    auto a = plugin("A", [](auto&) { return output("from A"); });
    auto b = plugin("B");
    auto inactive = add("Off", "A");
    inactive.isActive = false;
    const auto outcome =
        run(shortcut({add("Check", "ConditionalAction"), inactive, add("Skip me", "A"),
                      add("Then B", "B", {{"text", AnyCodable("was {{previousResult}}")}})}));

    EXPECT_EQ(a->callCount(), 0u);
    ASSERT_EQ(b->callCount(), 1u);
    EXPECT_EQ(b->calls()[0].at("_previousResult"), AnyCodable("false"));
    EXPECT_EQ(b->calls()[0].at("text"), AnyCodable("was false"));
    EXPECT_EQ(outcome.output, "false");
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(debugLines(), (std::vector<std::string>{
                                "executor: runActionChain 'Test shortcut' — 3 active actions",
                                "executor: action[0] 'Check' class=ConditionalAction keys=[]",
                                "executor: result for 'Check' → condition(false)",
                                "executor: condition false — skipping next active action 'Skip me'",
                                "executor: action[2] 'Then B' class=B keys=[\"text\"]",
                                "executor: result for 'Then B' → success",
                            }));
}

TEST_F(ShortcutExecutorTest, CommandRepeatsRunWithAPauseAfterEachRun) {
    std::vector<double> times;
    plugin("A", [&](auto&) {
        times.push_back(elapsed());
        return PluginResult::success();
    });
    auto repeated = add("Thrice", "A");
    repeated.runParams = RunParams{3, 0.5f};
    std::optional<double> finished;
    executor->execute(shortcut({repeated}), commands, [&](auto&) { finished = elapsed(); });
    loop.runUntil([&] { return finished.has_value(); }, platform::seconds(60));
    EXPECT_EQ(times, (std::vector<double>{0, 0.5, 1.0}));
    EXPECT_EQ(finished, 1.5);

    times.clear();
    repeated.runParams = RunParams{0, 0};
    run(shortcut({repeated}));
    EXPECT_EQ(times.size(), 1u);
}

TEST_F(ShortcutExecutorTest, RepeatCountsOutsideTheModelRunNothingAndSaySo) {
    auto a = plugin("A");
    for (std::int64_t count : {-1, -7}) {
        const auto outcome = run(shortcut({add("A", "A")}, count));
        EXPECT_EQ(outcome.output, "");
        EXPECT_TRUE(outcome.succeeded());
    }
    EXPECT_EQ(a->callCount(), 0u);

    auto broken = add("Broken", "A");
    broken.runParams = RunParams{-3, 0};
    auto after = add("After", "A");
    const auto outcome = run(shortcut({broken, after}));
    EXPECT_EQ(a->callCount(), 0u);  // refused, and the default failure handling stops the run
    ASSERT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.error->rfind("Broken: The repeat count -3 is not valid.", 0), 0u);
    EXPECT_EQ(errors, std::vector<std::string>{*outcome.error});
}

TEST_F(ShortcutExecutorTest, FailuresStopByDefaultAndAlwaysMarkTheRun) {
    plugin("Fail", [](auto&) { return PluginResult::failure("boom"); });
    auto next = plugin("Next");
    auto outcome = run(shortcut({add("Breaks", "Fail"), add("Never", "Next")}));
    EXPECT_EQ(outcome.error, "Breaks: boom");
    EXPECT_EQ(errors, std::vector<std::string>{"Breaks: boom"});
    EXPECT_EQ(next->callCount(), 0u);

    auto tolerated = add("Breaks", "Fail");
    tolerated.resultParams =
        ResultParams{ResultAction::continueNext, ResultAction::continueNext, 0};
    outcome = run(shortcut({tolerated, add("Runs", "Next")}));
    EXPECT_EQ(next->callCount(), 1u);
    EXPECT_FALSE(outcome.succeeded());

    // A missing command is reported and skipped; an unknown class fails.
    commands.push_back(Action{EntityID(500), "Ghost", "Nowhere", {}, std::nullopt});
    outcome = run(shortcut({ActionReference{EntityID(99), true, std::nullopt, std::nullopt},
                            add("Runs", "Next"), ActionReference{EntityID(500), true}}));
    EXPECT_EQ(next->callCount(), 2u);
    EXPECT_EQ(outcome.error, "Ghost: No plugin registered for class: Nowhere");
    EXPECT_EQ(errors[errors.size() - 2], "Action 99 not found");
    const auto lines = debugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "executor: action 99 NOT FOUND in dataStore"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "executor: result for 'Ghost' → failure(\"No plugin registered for class: "
                        "Nowhere\")"),
              lines.end());
}

TEST_F(ShortcutExecutorTest, OutputDestinations) {
    const std::string longText(2500, 'x');
    plugin("Out", [&](const AnyCodableMap& data) {
        return output(data.at("say").stringValue().value_or(longText));
    });
    plugin("Literal", [](auto&) { return output("{{clipboard}} literal"); });
    auto typer =
        plugin("KeyboardShortcut", [](auto&) { return PluginResult::failure("no focus"); });
    auto next = plugin("Next");
    auto command = [&](std::string destination, AnyCodable say = AnyCodable(nullptr)) {
        return add("Out " + destination, "Out",
                   {{"outputDestination", AnyCodable(destination)}, {"say", say}});
    };

    const auto outcome =
        run(shortcut({command("report"), command("clipboard", "copied"),
                      add("Typed", "Literal", {{"outputDestination", AnyCodable("type")}}),
                      command("alert", "look"), command("sideways", "odd"), add("Next", "Next")}));
    EXPECT_EQ(reports,
              std::vector<std::string>{"Result from Out report: " + longText.substr(0, 2000)});
    EXPECT_EQ(clipboard.content(), "copied");
    ASSERT_EQ(typer->callCount(), 1u);
    EXPECT_EQ(typer->calls()[0], (AnyCodableMap{{"actionType", AnyCodable(1)},
                                                {"text", AnyCodable("{{clipboard}} literal")},
                                                {"usePaste", AnyCodable(true)}}));
    EXPECT_EQ(errors, std::vector<std::string>{"Could not type result: no focus"});
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].title, "Out alert");
    EXPECT_EQ(alerts.shown()[0].text, "look");
    EXPECT_EQ(alerts.shown()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(next->calls()[0].at("_previousResult"), AnyCodable("odd"));
    EXPECT_TRUE(outcome.succeeded());  // a typing failure is no failure of the run
    const auto lines = debugLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "executor: unknown output destination 'sideways'"),
        lines.end());
}

TEST_F(ShortcutExecutorTest, ResultActionsReportStopAndAsk) {
    plugin("Out", [](auto&) { return output("done"); });
    auto next = plugin("Next");
    auto with = [&](const std::string& name, ResultAction onSuccess) {
        auto reference = add(name, "Out");
        reference.resultParams = ResultParams{onSuccess, ResultAction::stop, 1};
        return reference;
    };
    run(shortcut({with("One", ResultAction::reportAndContinue),
                  with("Two", ResultAction::messageAndContinue),
                  with("Three", ResultAction::messageAndStop), add("Never", "Next")}));
    EXPECT_EQ(reports,
              (std::vector<std::string>{"Completed: One", "Message: Two", "Message: Three"}));
    EXPECT_EQ(next->callCount(), 0u);

    alerts.scriptAnswer(0);  // Continue
    alerts.scriptAnswer(1);  // Stop
    run(shortcut({with("Ask 1", ResultAction::askUser), with("Ask 2", ResultAction::askUser),
                  add("Never", "Next")}));
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[1].title, "Continue shortcut?");
    EXPECT_EQ(alerts.shown()[1].text, "Action 'Ask 2' completed. Continue running the shortcut?");
    EXPECT_EQ(alerts.shown()[1].buttons, (std::vector<std::string>{"Continue", "Stop"}));
    EXPECT_EQ(next->callCount(), 0u);
}

// A failed command is never called completed: a report says it failed, and
// the question after it names the error and offers Stop first.
TEST_F(ShortcutExecutorTest, AFailedCommandIsToldAsFailedWhateverTheReaction) {
    plugin("Broken", [](auto&) { return PluginResult::failure("Could not resolve x:"); });
    auto next = plugin("Next");
    auto failing = [&](ResultAction onFailure) {
        auto reference = add("Open URL", "Broken");
        reference.resultParams = ResultParams{ResultAction::continueNext, onFailure, 1};
        return reference;
    };
    struct Case {
        ResultAction onFailure;
        std::optional<int> answer;
        std::vector<std::string> reports;
        std::size_t nextRuns;
    };
    for (const Case& c : std::vector<Case>{
             {ResultAction::reportAndContinue, std::nullopt, {"Failed: Open URL"}, 1},
             {ResultAction::reportAndStop, std::nullopt, {"Failed: Open URL"}, 0},
             {ResultAction::askUser, 0, {}, 0},  // Stop
             {ResultAction::askUser, 1, {}, 1},  // Continue
         }) {
        SCOPED_TRACE(static_cast<int>(c.onFailure));
        reports.clear();
        errors.clear();
        const auto asked = alerts.shown().size();
        const auto ranBefore = next->callCount();
        if (c.answer) alerts.scriptAnswer(*c.answer);
        const auto outcome = run(shortcut({failing(c.onFailure), add("Next", "Next")}));
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(next->callCount() - ranBefore, c.nextRuns);
        loop.runUntil([&] { return !errors.empty(); }, platform::seconds(5));
        EXPECT_EQ(errors, std::vector<std::string>{"Open URL: Could not resolve x:"});
        EXPECT_EQ(outcome.error, "Open URL: Could not resolve x:");
        if (!c.answer) {
            EXPECT_EQ(alerts.shown().size(), asked);
            continue;
        }
        ASSERT_EQ(alerts.shown().size(), asked + 1);
        const auto question = alerts.shown().back();
        EXPECT_EQ(question.title, "Action \u201COpen URL\u201D Failed");
        EXPECT_EQ(question.text, "Could not resolve x:\n\nContinue running the shortcut?");
        EXPECT_EQ(question.text.find("completed"), std::string::npos);
        EXPECT_EQ(question.buttons, (std::vector<std::string>{"Stop", "Continue"}));
        EXPECT_EQ(question.defaultButton, 0);
        EXPECT_EQ(question.cancelButton, 0);
    }
}

TEST_F(ShortcutExecutorTest, AStoppedResultEndsTheRunQuietly) {
    plugin("Stopper", [](auto&) { return PluginResult::stopped(); });
    auto next = plugin("Next");
    const auto outcome = run(shortcut({add("Message", "Stopper"), add("Never", "Next")}));
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(next->callCount(), 0u);
}

TEST_F(ShortcutExecutorTest, ShortcutRepeatsPauseBetweenPassesUntilStopped) {
    std::vector<double> times;
    plugin("A", [&](auto&) {
        times.push_back(elapsed());
        return output("pass");
    });
    run(shortcut({add("A", "A")}, 3, 2.0f));
    EXPECT_EQ(times, (std::vector<double>{0, 2, 4}));

    times.clear();
    // Waiting for a completion may move the clock on past it: times from here.
    start = loop.now();
    std::optional<ExecutionOutcome> outcome;
    const Shortcut endless = shortcut({add("A", "A")}, 0, 1.0f);
    executor->execute(endless, commands, [&](const ExecutionOutcome& done) { outcome = done; });
    loop.advanceBy(platform::seconds(3.5));
    executor->forceStop();
    loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(60));
    EXPECT_EQ(times, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(outcome->output, "pass");
}

TEST_F(ShortcutExecutorTest, ConcurrentRunsKeepTheirOwnStopFlagAndIdleComesLast) {
    slowPlugin("Wait1", 1.0);
    slowPlugin("Wait2", 2.0);
    plugin("Stopper", [](auto&) { return PluginResult::stopped(); });
    auto afterStop = plugin("AfterStop");
    auto afterWait = plugin("AfterWait");
    const Shortcut first =
        shortcut({add("Wait", "Wait1"), add("Stop", "Stopper"), add("Never", "AfterStop")});
    Shortcut second = shortcut({add("Wait", "Wait2"), add("Finish", "AfterWait")});
    second.id = EntityID(200);

    std::vector<std::pair<std::string, double>> completions;
    executor->execute(first, commands, [&](auto&) { completions.push_back({"first", elapsed()}); });
    executor->execute(second, commands, [&](auto&) {
        completions.push_back({"second", elapsed()});
    });
    loop.runUntil([&] { return completions.size() == 2; }, platform::seconds(60));

    EXPECT_EQ(completions,
              (std::vector<std::pair<std::string, double>>{{"first", 1}, {"second", 2}}));
    EXPECT_EQ(afterStop->callCount(), 0u);
    EXPECT_EQ(afterWait->callCount(), 1u);
    std::vector<double> idleTimes;
    for (const auto& [time, state] : states)
        if (state == ExecutionState::idle()) idleTimes.push_back(time);
    EXPECT_EQ(idleTimes, std::vector<double>{2}) << "idle only once no run is live";
    EXPECT_EQ(states.back().second, ExecutionState::idle());
    EXPECT_EQ(executor->liveRuns(), 0u);
    const auto lines = debugLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "executor: WARNING — still running, starting another run of 'Test shortcut' "
                  "beside it"),
        lines.end());
}

// Firings pile up while each run waits: sixteen run at once on sixteen
// threads, 256 wait their turn, the rest are refused and told, and every
// accepted run still runs.
TEST_F(ShortcutExecutorTest, AShortcutFiredFasterThanItRunsIsBoundedAndRefusesTheRest) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::size_t inside = 0, mostInside = 0;
    plugin("Wait", [&](auto&) {
        {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
            mostInside = std::max(mostInside, ++inside);
        }
        loop.sleepFor(platform::seconds(10));
        std::lock_guard lock(mutex);
        --inside;
        return PluginResult::success();
    });
    const Shortcut waiting = shortcut({add("Wait", "Wait")});
    std::size_t told = 0, ran = 0, refused = 0;
    executor->onRunRefused = [&](const Shortcut& fired) {
        EXPECT_EQ(fired.id, waiting.id);
        ++told;
    };
    for (int i = 0; i < 1000; ++i)
        loop.postAfter(std::chrono::milliseconds(i), [&] {
            executor->execute(waiting, commands, [&](const ExecutionOutcome& outcome) {
                if (!outcome.error)
                    ++ran;
                else if (*outcome.error == ShortcutExecutor::refusalMessage("Test shortcut"))
                    ++refused;
            });
        });
    loop.advanceBy(platform::seconds(1));

    EXPECT_EQ(executor->runningRuns(), 16u);
    EXPECT_EQ(executor->waitingRuns(), 256u);
    EXPECT_EQ(told, 1000u - 16 - 256);
    ASSERT_TRUE(loop.runUntil([&] { return ran + refused == 1000; }, platform::seconds(3600)));
    EXPECT_EQ(ran, 16u + 256);
    EXPECT_EQ(mostInside, 16u);
    EXPECT_LE(threads.size(), 16u) << "runs share the pool's workers";
    EXPECT_EQ(executor->liveRuns(), 0u);
    EXPECT_EQ(states.back().second, ExecutionState::idle());
    // Waiting runs start as places free up: 17 rounds of 10 s.
    EXPECT_NEAR(elapsed(), 170, 1);
}

// Runs that post input take turns in start order, each holding its turn
// to its end; a run that posts nothing goes on beside them.
TEST_F(ShortcutExecutorTest, RunsThatPostInputTakeTurnsInStartOrder) {
    std::mutex mutex;
    std::vector<std::pair<std::string, double>> typed;
    const auto typer = plugin("Type", [&](const AnyCodableMap& data) {
        const std::string word = data.at("word").stringValue().value_or("");
        for (char letter : word) {
            loop.sleepFor(platform::seconds(0.1));
            std::lock_guard lock(mutex);
            typed.push_back({std::string(1, letter), elapsed()});
        }
        return PluginResult::success();
    });
    typer->setPostsInput();
    slowPlugin("Wait", 0.5);
    slowPlugin("Chime", 0.05);
    // The first run waits before it types; the second types at once but
    // started later; the third posts nothing.
    Shortcut first =
        shortcut({add("Wait", "Wait"), add("Hi", "Type", {{"word", AnyCodable("ab")}})});
    Shortcut second = shortcut({add("Yo", "Type", {{"word", AnyCodable("xy")}})});
    Shortcut third = shortcut({add("Chime", "Chime")});
    second.id = EntityID(200);
    third.id = EntityID(300);
    std::vector<std::pair<std::string, double>> completions;
    for (const auto& [made, name] :
         {std::pair{first, "first"}, {second, "second"}, {third, "third"}})
        executor->execute(made, commands, [&, name = std::string(name)](auto&) {
            completions.push_back({name, elapsed()});
        });
    loop.runUntil([&] { return completions.size() == 3; }, platform::seconds(60));

    EXPECT_EQ(typed, (std::vector<std::pair<std::string, double>>{
                         {"a", 0.6}, {"b", 0.7}, {"x", 0.8}, {"y", 0.9}}));
    EXPECT_EQ(completions, (std::vector<std::pair<std::string, double>>{
                               {"third", 0.05}, {"first", 0.7}, {"second", 0.9}}));
}

// A run holds its turn until its last posting command of its last pass,
// not to its end: what it does after that holds no one, and a run that
// repeats keeps its turn between its passes.
TEST_F(ShortcutExecutorTest, RunsLeaveTheLaneAfterTheirLastPosting) {
    std::mutex mutex;
    std::vector<std::pair<std::string, double>> typed;
    plugin("Type", [&](const AnyCodableMap& data) {
        for (char letter : data.at("word").stringValue().value_or("")) {
            loop.sleepFor(platform::seconds(0.1));
            std::lock_guard lock(mutex);
            typed.push_back({std::string(1, letter), elapsed()});
        }
        return PluginResult::success();
    })->setPostsInput();
    slowPlugin("Wait", 1.0);
    const auto typing = [&](const char* word) {
        return add(word, "Type", {{"word", AnyCodable(word)}});
    };
    std::vector<std::pair<std::string, double>> completions;
    const auto start = [&](Shortcut made, std::uint32_t id) {
        made.id = EntityID(id);
        executor->execute(made, commands, [&, id](auto&) {
            completions.push_back({std::to_string(id), elapsed()});
        });
    };
    start(shortcut({typing("ab"), add("Wait", "Wait")}), 1);
    start(shortcut({typing("xy")}), 2);
    start(shortcut({typing("cd"), add("Wait", "Wait")}, 2), 3);
    start(shortcut({typing("z")}), 4);
    loop.runUntil([&] { return completions.size() == 4; }, platform::seconds(60));

    EXPECT_EQ(typed, (std::vector<std::pair<std::string, double>>{{"a", 0.1},
                                                                  {"b", 0.2},
                                                                  {"x", 0.3},
                                                                  {"y", 0.4},
                                                                  {"c", 0.5},
                                                                  {"d", 0.6},
                                                                  {"c", 1.7},
                                                                  {"d", 1.8},
                                                                  {"z", 1.9}}));
    EXPECT_EQ(completions, (std::vector<std::pair<std::string, double>>{
                               {"2", 0.4}, {"1", 1.2}, {"4", 1.9}, {"3", 2.8}}));
}

// A run that joined the lane but ends before its turn gives it up, and one
// stopped while it waits posts nothing: neither holds the runs after it.
TEST_F(ShortcutExecutorTest, RunsThatEndOrStopBeforeTheirTurnHoldNoOne) {
    int typings = 0;
    const auto typer = plugin("Type", [&](const AnyCodableMap&) {
        ++typings;
        loop.sleepFor(platform::seconds(1));
        return PluginResult::success();
    });
    typer->setPostsInput();
    plugin("Fail", [](auto&) { return PluginResult::failure("no"); });
    std::vector<double> completions;
    const auto start = [&](const Shortcut& made) {
        executor->execute(made, commands, [&](auto&) { completions.push_back(elapsed()); });
    };
    // Typing for a second; then a run that fails before it would type,
    // then one that types.
    start(shortcut({add("Type", "Type")}));
    start(shortcut({add("Fail", "Fail"), add("Type", "Type")}));
    start(shortcut({add("Type", "Type")}));
    loop.runUntil([&] { return completions.size() == 3; }, platform::seconds(60));
    EXPECT_EQ(completions, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(typings, 2);

    // Stopped while waiting: it ends at once and types nothing.
    start(shortcut({add("Type", "Type")}));
    start(shortcut({add("Type", "Type")}));
    loop.advanceBy(platform::seconds(0.5));
    executor->forceStop();
    loop.runUntil([&] { return completions.size() == 5; }, platform::seconds(60));
    EXPECT_EQ(typings, 3);
    // And the lane is free again.
    start(shortcut({add("Type", "Type")}));
    loop.runUntil([&] { return completions.size() == 6; }, platform::seconds(60));
    EXPECT_EQ(typings, 4);
    EXPECT_DOUBLE_EQ(completions.back() - completions[4], 1);
}

TEST_F(ShortcutExecutorTest, ForceStopEndsEveryRun) {
    slowPlugin("Wait", 1.0);
    auto after = plugin("After");
    int completed = 0;
    const Shortcut waiting = shortcut({add("Wait", "Wait"), add("After", "After")});
    for (int i = 0; i < 2; ++i)
        executor->execute(waiting, commands, [&](auto&) { ++completed; });
    loop.advanceBy(platform::seconds(0.5));
    executor->forceStop();
    EXPECT_EQ(executor->state(), ExecutionState::stopped());
    loop.runUntil([&] { return completed == 2; }, platform::seconds(60));
    EXPECT_EQ(after->callCount(), 0u);
    EXPECT_EQ(executor->state(), ExecutionState::idle());

    // A later run is not affected by the earlier stop.
    run(shortcut({add("After", "After")}));
    EXPECT_EQ(after->callCount(), 1u);
}

// A run that will post input says so as it starts, before its worker runs
// anything (what its first posting command asks can go out meanwhile); a
// run that posts nothing, or whose posting command is switched off, does not.
TEST_F(ShortcutExecutorTest, ARunThatPostsInputSaysSoBeforeItsWorkerRuns) {
    std::atomic<int> typedTimes = 0;
    plugin("Type", [&](const AnyCodableMap&) {
        ++typedTimes;
        return PluginResult::success();
    })->setPostsInput();
    plugin("Chime");
    std::vector<int> typedWhenTold;
    executor->onInputRunStarting = [&] { typedWhenTold.push_back(typedTimes); };
    ActionReference switchedOff = add("Off", "Type");
    switchedOff.isActive = false;
    const struct {
        const char* what;
        Shortcut made;
        std::size_t told;
    } cases[] = {
        {"types after a chime", shortcut({add("Chime", "Chime"), add("Type", "Type")}), 1},
        {"posts nothing", shortcut({add("Chime", "Chime")}), 0},
        {"its typing is switched off", shortcut({switchedOff, add("Chime", "Chime")}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        typedWhenTold.clear();
        std::optional<ExecutionOutcome> outcome;
        executor->execute(c.made, commands, [&](const ExecutionOutcome& done) { outcome = done; });
        EXPECT_EQ(typedWhenTold.size(), c.told);
        ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(60)));
        EXPECT_EQ(typedWhenTold, std::vector<int>(c.told, typedTimes - 1));
    }
}

TEST_F(ShortcutExecutorTest, StatesFollowTheRunAndWillRunIsToldFirst) {
    plugin("A");
    std::vector<std::string> order;
    executor->onShortcutWillRun = [&](const Shortcut& made) {
        order.push_back("will run " + made.name);
    };
    run(shortcut({add("A", "A"), add("B", "A")}));
    std::vector<ExecutionState> seen;
    for (const auto& [time, state] : states)
        seen.push_back(state);
    EXPECT_EQ(seen, (std::vector<ExecutionState>{ExecutionState::running(EntityID(100), 0),
                                                 ExecutionState::running(EntityID(100), 0),
                                                 ExecutionState::running(EntityID(100), 1),
                                                 ExecutionState::idle()}));
    EXPECT_EQ(order, std::vector<std::string>{"will run Test shortcut"});
}

}  // namespace
}  // namespace qivra
