#include "platform/sim/SimProcessRunner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <stop_token>
#include <system_error>
#include <thread>

namespace qivra::platform {
namespace {

using Kind = SimProcessRunner::Kind;

ProcessResult exited(int status, std::string output = "", std::string errors = "") {
    ProcessResult result;
    result.exitStatus = status;
    result.output = std::move(output);
    result.errorOutput = std::move(errors);
    return result;
}

// Tells which groups started and were reaped.
struct GroupLog final : ProcessGroups {
    void started(pid_t group, bool) override { events.push_back(group); }
    void reaped(pid_t group) override { events.push_back(-group); }
    std::vector<pid_t> events;
};

TEST(SimProcessRunner, AnswersAndRecordsEachCallByThePathOfItsProgram) {
    SimProcessRunner runner;
    runner.addProgram("/usr/bin/tool", exited(2, "out", "err"));
    runner.addProgram("/opt/echo", [](const SimProcessRunner::Call& call) {
        return exited(0, call.arguments.at(1) + "|" + call.workingDirectory.value_or("-"));
    });

    ProcessRequest request{{"tool", "-x"}, std::nullopt};
    request.environment = std::vector<std::string>{"A=1"};
    const auto tool = runner.run(request);
    EXPECT_EQ(tool.exitStatus, 2);
    EXPECT_EQ(tool.output, "out");
    EXPECT_EQ(tool.errorOutput, "err");

    ProcessRequest echo{{"/opt/echo", "said"}, std::nullopt};
    echo.workingDirectory = "/tmp";
    EXPECT_EQ(runner.run(echo).output, "said|/tmp");
    const auto pid = runner.start({"/opt/echo", "x"}, std::vector<std::string>{"B=2"});
    EXPECT_GE(pid, 100000);
    const auto launched = runner.launch({{"/opt/echo", "y"}, std::nullopt}, "typed");
    EXPECT_EQ(launched->waitForExit().status, 0);

    const auto calls = runner.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, Kind::run);
    EXPECT_EQ(calls[0].program, "/usr/bin/tool");  // looked up like PATH
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"tool", "-x"}));
    EXPECT_EQ(calls[0].environment, std::vector<std::string>{"A=1"});
    EXPECT_EQ(calls[1].workingDirectory, "/tmp");
    EXPECT_EQ(calls[2].kind, Kind::start);
    EXPECT_EQ(calls[2].environment, std::vector<std::string>{"B=2"});
    EXPECT_EQ(calls[3].kind, Kind::launch);
    EXPECT_EQ(calls[3].input, "typed");
}

TEST(SimProcessRunner, AnUnknownProgramFailsToStartAsAMissingOneDoes) {
    SimProcessRunner runner;
    runner.addProgram("/opt/tool", exited(0));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"tool"}, {"/usr/bin/tool"}, {"/opt/tool2"}}) {
        try {
            runner.run({arguments, std::nullopt});
            ADD_FAILURE() << arguments[0] << " ran";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), ENOENT) << arguments[0];
        }
    }
    EXPECT_THROW(runner.start({"missing"}), std::system_error);
    EXPECT_THROW(runner.launch({{"missing"}, std::nullopt}, ""), std::system_error);
    // A terminal is never there; the call is recorded all the same.
    runner.addProgram("/bin/sh", exited(0));
    try {
        runner.startInTerminal({{"/bin/sh"}, std::nullopt}, 24, 80);
        ADD_FAILURE() << "a terminal started";
    } catch (const std::system_error& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with(ProcessRunner::noTerminal));
    }
    const auto calls = runner.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].program, "");  // none was found
    EXPECT_EQ(calls[5].kind, Kind::terminal);
}

TEST(SimProcessRunner, OutputLimitsTimeOutsStopsAndGroupsActAsOnARealChild) {
    SimProcessRunner runner;
    runner.addProgram("/bin/chatty", exited(0, std::string(10, 'o'), std::string(3, 'e')));
    runner.addEndlessProgram("/bin/endless");
    GroupLog groups;

    ProcessRequest chatty{{"/bin/chatty"}, std::nullopt};
    chatty.outputLimit = 4;
    chatty.groups = &groups;
    const auto limited = runner.run(chatty);
    EXPECT_TRUE(limited.outputLimitReached);
    EXPECT_EQ(limited.output, "oooo");
    EXPECT_EQ(limited.errorOutput, "eee");
    ASSERT_EQ(groups.events.size(), 2u);
    EXPECT_EQ(groups.events[1], -groups.events[0]);

    const auto timedOut = runner.run({{"/bin/endless"}, seconds(1)});
    EXPECT_TRUE(timedOut.timedOut);
    EXPECT_EQ(timedOut.signal, SIGTERM);

    std::stop_source stop;
    std::thread stopper([&] { stop.request_stop(); });
    const auto stopped = runner.run({{"/bin/endless"}, std::nullopt}, stop.get_token());
    stopper.join();
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.timedOut);

    ProcessRequest launched{{"/bin/endless"}, std::nullopt};
    launched.groups = &groups;
    const auto child = runner.launch(launched, "");
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(child->signal(SIGTERM));
    EXPECT_EQ(child->waitForExit().status, SIGTERM);
    EXPECT_FALSE(child->signal(SIGKILL));
    EXPECT_EQ(groups.events.back(), -child->pid());
}

}  // namespace
}  // namespace qivra::platform
