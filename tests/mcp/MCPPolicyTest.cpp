#include "mcp/MCPPolicy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/mcp/MCPServerRig.h"

namespace qivra::mcp {
namespace {

using testing::ServerRig;

TEST(MCPPolicy, LevelsComeFromTheFileTheGlobalLevelAndTheDefaults) {
    struct Case {
        const char* file;  // nullptr: no file
        const char* tool;
        const char* level;
    };
    const Case cases[] = {
        {nullptr, "screenshot", "always"},
        {nullptr, "click", "ask"},
        {nullptr, "no_such_tool", "ask"},
        {nullptr, "get_clipboard", "ask"},
        {nullptr, "listen", "ask"},
        {nullptr, "ping", "always"},
        {nullptr, "set_clipboard", "ask"},
        {R"({"globalLevel":"permissive","tools":{"run_shell":"deny"}})", "run_shell", "deny"},
        {R"({"globalLevel":"permissive","tools":{"run_shell":"deny"}})", "click", "always"},
        {R"({"globalLevel":"lockdown","tools":{"click":"always"}})", "click", "always"},
        {R"({"globalLevel":"lockdown","tools":{"click":"always"}})", "screenshot", "deny"},
        {R"({"globalLevel":"balanced","tools":{}})", "screenshot", "always"},
        {R"({"globalLevel":"strict","tools":{}})", "click", "ask"},
        {R"({"globalLevel":"balanced","tools":{"click":"Always"}})", "click", "Always"},
        // A file that exists but does not decode: nothing runs unasked.
        {R"({"globalLevel":"lockdown"})", "screenshot", "ask"},
        {"not json", "run_shell", "ask"},
        {R"({"globalLevel":"permissive","tools":{"click":3}})", "click", "ask"},
        {"[]", "check_policy", "ask"},
    };
    for (const auto& c : cases) {
        ServerRig rig;
        if (c.file) rig.writePolicy(c.file);
        EXPECT_EQ(rig.policy.effectiveLevel(c.tool), c.level)
            << (c.file ? c.file : "no file") << " " << c.tool;
    }
}

// Runs `work` on a thread without the power to read every file that root
// has (capabilities are per thread), so a file of mode 000 is as unreadable
// for it as for the user.
void withoutReadingOverride(const std::function<void()>& work) {
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
        data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
        work();
    }).join();
}

TEST(MCPPolicy, AFileThatIsThereButCannotBeReadMakesEveryToolAsk) {
    namespace fs = std::filesystem;
    // Each holds, or stands where there could be, a lockdown: never the defaults.
    const std::string lockdown = R"({"globalLevel":"lockdown","tools":{}})";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"no access (mode 000)",
         [&](const fs::path& file) {
             platform::writeFileAtomically(file, lockdown, 0600);
             fs::permissions(file, fs::perms::none);
         }},
        {"its folder without access",
         [&](const fs::path& file) {
             platform::writeFileAtomically(file, lockdown, 0600);
             fs::permissions(file.parent_path(), fs::perms::none);
         }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"a link to itself", [](const fs::path& file) { fs::create_symlink(file, file); }},
        {"a link that leads nowhere",
         [](const fs::path& file) { fs::create_symlink(file.parent_path() / "gone", file); }},
        {"a pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"too large",
         [&](const fs::path& file) {
             platform::writeFileAtomically(
                 file, lockdown + std::string(remote::MCPPolicyStore::maxBytes, ' '), 0600);
         }},
    };
    for (const auto& c : cases) {
        ServerRig rig;
        const auto file = remote::MCPPolicyStore::policyURL(rig.paths);
        c.make(file);
        withoutReadingOverride([&] {
            EXPECT_EQ(rig.policy.effectiveLevel("screenshot"), "ask") << c.what;
            EXPECT_EQ(rig.policy.effectiveLevel("click"), "ask") << c.what;
        });
        EXPECT_EQ(rig.warnings.size(), 1u) << c.what;
        fs::permissions(file.parent_path(), fs::perms::owner_all);
    }
    ServerRig missing;
    EXPECT_EQ(missing.policy.effectiveLevel("screenshot"), "always") << "no file: the defaults";
    EXPECT_TRUE(missing.warnings.empty());
}

TEST(MCPPolicy, AnUndecodableFileWarnsOncePerChange) {
    ServerRig rig;
    rig.policy.effectiveLevel("click");
    rig.writePolicy("{broken");
    rig.policy.effectiveLevel("click");
    rig.policy.effectiveLevel("screenshot");
    EXPECT_EQ(rig.policy.rateLimitPerMinute(), 30);
    EXPECT_FALSE(rig.policy.exemptAlwaysFromRateLimit());
    ASSERT_EQ(rig.warnings.size(), 1u);
    EXPECT_NE(rig.warnings[0].find("mcp-policy.json cannot be read as a policy"),
              std::string::npos);
    rig.writePolicy("{broken again");
    rig.policy.effectiveLevel("click");
    EXPECT_EQ(rig.warnings.size(), 2u);
    rig.writePolicy(R"({"globalLevel":"balanced","tools":{}})");
    EXPECT_EQ(rig.policy.effectiveLevel("screenshot"), "always");
    EXPECT_EQ(rig.warnings.size(), 2u);
}

TEST(MCPPolicy, OneReadingAnswersForOneVersionOfTheFile) {
    ServerRig rig;
    rig.writePolicy(
        R"({"globalLevel":"balanced","tools":{"click":"always"},"exemptAlwaysFromRateLimit":true})");
    const auto before = rig.policy.read();
    rig.writePolicy(R"({"globalLevel":"lockdown","tools":{},"rateLimitPerMinute":5})");
    EXPECT_EQ(before.effectiveLevel("click"), "always");
    EXPECT_TRUE(before.exemptAlwaysFromRateLimit());
    EXPECT_EQ(before.rateLimitPerMinute(), 30);
    // The next read sees the change.
    const auto after = rig.policy.read();
    EXPECT_EQ(after.effectiveLevel("click"), "deny");
    EXPECT_FALSE(after.exemptAlwaysFromRateLimit());
    EXPECT_EQ(after.rateLimitPerMinute(), 5);
}

// Returns once the kernel's coarse clock has passed the file's change time,
// so the next change of the file gets a later one even where file times
// move in clock ticks.
void waitForNextTimeStep(const std::filesystem::path& file) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    const auto changed =
        std::chrono::seconds(info.st_ctim.tv_sec) + std::chrono::nanoseconds(info.st_ctim.tv_nsec);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) > changed)
            return;
        std::this_thread::yield();
    }
}

TEST(MCPPolicy, EveryChangeOfASettledFileIsSeen) {
    // Both documents have the same size.
    const std::string lockdown = R"({"globalLevel":"lockdown","tools":{}})";
    const std::string balanced = R"({"globalLevel":"balanced","tools":{}})";
    ASSERT_EQ(lockdown.size(), balanced.size());
    const auto inPlace = [](const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* change;
        std::function<void(const std::filesystem::path&)> make;
        const char* level;  // of "screenshot" afterwards
    };
    const Case cases[] = {
        {"rewritten in place, same size", [&](const auto& file) { inPlace(file, balanced); },
         "always"},
        {"rewritten in place, modification time put back",
         [&](const auto& file) {
             struct stat before {};
             ::stat(file.c_str(), &before);
             inPlace(file, balanced);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, file.c_str(), times, 0);
         },
         "always"},
        {"replaced, same size",
         [&](const auto& file) { platform::writeFileAtomically(file, balanced, 0600); }, "always"},
        {"grown",
         [&](const auto& file) { inPlace(file, R"({"globalLevel":"permissive","tools":{}})"); },
         "always"},
        {"made undecodable",
         [&](const auto& file) { inPlace(file, std::string(lockdown.size(), '{')); }, "ask"},
        {"removed", [](const auto& file) { std::filesystem::remove(file); }, "always"},
    };
    for (const auto& c : cases) {
        ServerRig rig;
        // Trusted at once, so the second read below is answered from the
        // file's status alone.
        MCPPolicy policy({rig.paths, rig.steady, rig.scripted, {}, "/etc/shells", {}});
        rig.writePolicy(lockdown);
        const auto file = remote::MCPPolicyStore::policyURL(rig.paths);
        EXPECT_EQ(policy.effectiveLevel("screenshot"), "deny") << c.change;
        EXPECT_EQ(policy.effectiveLevel("screenshot"), "deny") << c.change;
        waitForNextTimeStep(file);
        c.make(file);
        EXPECT_EQ(policy.effectiveLevel("screenshot"), c.level) << c.change;
    }
}

TEST(MCPPolicy, DecisionsFollowTheLevel) {
    ServerRig rig;
    rig.writePolicy(
        R"({"globalLevel":"balanced","tools":{"a":"always","d":"deny","x":"Always","k":"ask"}})");
    const auto allowed = rig.policy.decide(rig.policy.read(), {"a", "a()", {}});
    EXPECT_TRUE(allowed.allowed);
    EXPECT_EQ(allowed.message, "allowed");
    const auto denied = rig.policy.decide(rig.policy.read(), {"d", "d()", {}});
    EXPECT_FALSE(denied.allowed);
    EXPECT_EQ(denied.message, "denied by policy");
    EXPECT_EQ(denied.code, "POLICY_DENIED");
    const auto unknown = rig.policy.decide(rig.policy.read(), {"x", "x()", {}});
    EXPECT_EQ(unknown.message, "unknown policy level 'Always'");
    EXPECT_EQ(unknown.code, "POLICY_DENIED");
    EXPECT_TRUE(rig.scripted.asked.empty());

    // Ask: the approver's answer decides; an empty summary becomes the name.
    const auto refused = rig.policy.decide(rig.policy.read(), {"k", "", {"x"}});
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.code, "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING");
    rig.scripted.answer = {true, "approved once", "OK"};
    const auto approved = rig.policy.decide(rig.policy.read(), {"k", "k(x)", {"x"}});
    EXPECT_TRUE(approved.allowed);
    EXPECT_EQ(approved.message, "approved once");
    EXPECT_FALSE(approved.code);
    ASSERT_EQ(rig.scripted.asked.size(), 2u);
    EXPECT_EQ(rig.scripted.asked[0].summary, "k");
    EXPECT_EQ(rig.scripted.asked[1].argKeys, std::vector<std::string>{"x"});
}

TEST(MCPPolicy, TheLimitIsClampedAndTheExemptionNeedsTheFile) {
    struct Case {
        const char* file;
        int limit;
        bool exempt;
    };
    const Case cases[] = {
        {nullptr, 30, false},
        {R"({"globalLevel":"b","tools":{}})", 30, false},
        {R"({"globalLevel":"b","tools":{},"rateLimitPerMinute":0})", 1, false},
        {R"({"globalLevel":"b","tools":{},"rateLimitPerMinute":5000})", 600, false},
        {R"({"globalLevel":"b","tools":{},"rateLimitPerMinute":-7})", 1, false},
        {R"({"globalLevel":"b","tools":{},"exemptAlwaysFromRateLimit":true})", 30, true},
    };
    for (const auto& c : cases) {
        ServerRig rig;
        if (c.file) rig.writePolicy(c.file);
        EXPECT_EQ(rig.policy.rateLimitPerMinute(), c.limit) << (c.file ? c.file : "none");
        EXPECT_EQ(rig.policy.exemptAlwaysFromRateLimit(), c.exempt);
    }
}

TEST(MCPPolicy, TheWindowSlidesOnMonotonicTimeAndBurstsLiftIt) {
    ServerRig rig;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rig.policy.consumeRateLimitSlot(3));
        rig.steady.advance(1);
    }
    EXPECT_FALSE(rig.policy.consumeRateLimitSlot(3));  // takes no slot
    EXPECT_EQ(rig.policy.rateLimitRemaining(3), 0);
    rig.steady.advance(57);  // the first admission is exactly 60.0 s old: it stays
    EXPECT_FALSE(rig.policy.consumeRateLimitSlot(3));
    rig.steady.advance(0.001);
    EXPECT_EQ(rig.policy.rateLimitRemaining(3), 1);
    EXPECT_TRUE(rig.policy.consumeRateLimitSlot(3));

    EXPECT_EQ(rig.policy.grantBurst(0.2), 1);
    EXPECT_EQ(rig.policy.grantBurst(90), 20);
    EXPECT_EQ(rig.policy.grantBurst(std::nan("")), 1);
    EXPECT_EQ(rig.policy.grantBurst(5), 5);
    rig.steady.advance(2);
    EXPECT_DOUBLE_EQ(rig.policy.burstSecondsRemaining(), 3);
    EXPECT_EQ(rig.policy.grantBurst(5), 5);  // restarts from now, never adds
    EXPECT_DOUBLE_EQ(rig.policy.burstSecondsRemaining(), 5);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(rig.policy.consumeRateLimitSlot(3));
    rig.steady.advance(5);
    EXPECT_EQ(rig.policy.burstSecondsRemaining(), 0);
    // Nothing admitted during the burst counts afterwards: only the
    // admission made before it is left in the window.
    EXPECT_EQ(rig.policy.rateLimitRemaining(3), 2);
}

TEST(MCPPolicy, SensitiveEnvironmentNames) {
    for (const char* name : {"QIVRA_MCP_TOKEN", "QIVRA_AGENT_NAME", "qivra_anything", "MCP_API_KEY",
                             "MY_MCP_SECRET", "mcp_token"})
        EXPECT_TRUE(MCPPolicy::isSensitiveEnvironmentName(name)) << name;
    for (const char* name : {"MCP_PORT", "PATH", "HOME", "AWS_SECRET_ACCESS_KEY", "API_KEY"})
        EXPECT_TRUE(MCPPolicy::isPassableEnvironmentName(name)) << name;
}

TEST(MCPPolicy, OnlyAbsoluteExecutableListedShellsAreAllowed) {
    ServerRig rig;
    const auto shells = rig.root.path() / "shells";
    const auto listedSh = rig.root.path() / "listed-sh";
    std::filesystem::copy_file("/bin/sh", listedSh);
    const auto notExecutable = rig.root.path() / "plain";
    std::ofstream(notExecutable) << "x";
    std::ofstream(shells) << "# comment\n\n   " << listedSh.string() << "  \n"
                          << notExecutable.string() << "\n";
    MCPPolicy policy({rig.paths, rig.steady, rig.scripted, {}, shells});
    EXPECT_TRUE(policy.isAllowedShell("/bin/sh"));
    EXPECT_TRUE(policy.isAllowedShell("/bin/bash"));
    EXPECT_FALSE(policy.isAllowedShell("bin/sh"));
    EXPECT_FALSE(policy.isAllowedShell("/bin/../bin/sh"));
    EXPECT_TRUE(policy.isAllowedShell(listedSh.string()));  // a blank-padded line matches
    EXPECT_FALSE(policy.isAllowedShell(notExecutable.string()));
    EXPECT_FALSE(policy.isAllowedShell("/usr/bin/env"));  // executable but not listed
    MCPPolicy unlisted({rig.paths, rig.steady, rig.scripted, {}, rig.root.path() / "none"});
    EXPECT_FALSE(unlisted.isAllowedShell(listedSh.string()));
    EXPECT_TRUE(unlisted.isAllowedShell("/bin/sh"));
}

}  // namespace
}  // namespace qivra::mcp
