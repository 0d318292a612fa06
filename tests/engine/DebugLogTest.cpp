#include "engine/DebugLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/log/SystemLog.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
    std::string input;
    std::string expected;
};

TEST(DebugLogMasking, RedactsSecretValuesAndBearerTokens) {
    const std::vector<Case> cases = {
        {"engine started with 3 launchers", "engine started with 3 launchers"},
        {"api_key=abcdefghij", "api_key=ab\u2026ij"},
        {"Authorization: Bearer abcdef123", "Authorization: Bearer ab\u202623"},
        {"token=abc", "token=\u2022\u2022\u2022"},
        {"myToken=1234567", "myToken=\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        {R"({"API_KEY": "sk-12345678"})", "{\"API_KEY\": \"sk\u202678\"}"},
        {"X-Api-Key:'secretvalue1', next", "X-Api-Key:'se\u2026e1', next"},
        {"password => hunter22;", "password => hu\u202622;"},
        {"Authorization: bearer abc12", "Authorization: bearer abc12"},
        {"keys=[name, apiKey]", "keys=[name, apiKey]"},
        // The words match by case folding: a Kelvin sign stands for "k".
        {"to\u212Aen=abcdefghij", "to\u212Aen=ab\u2026ij"},
        // Values masked before writing are not masked again.
        {"  token = ab\u202612", "  token = ab\u202612"},
        {"password=\u2022\u2022\u2022", "password=\u2022\u2022\u2022"},
        {"a token=first and secret=secondsecond",
         "a token=\u2022\u2022\u2022\u2022\u2022 and secret=se\u2026nd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugLog::redactSecrets(c.input), c.expected) << c.input;
}

TEST(DebugLogMasking, MasksByUserPerceivedCharacters) {
    const std::vector<Case> cases = {
        {"", ""},
        {" \t\n ", ""},
        {"a", "\u2022\u2022\u2022"},
        {"abc", "\u2022\u2022\u2022"},
        {"  abcd \n", "\u2022\u2022\u2022\u2022"},
        {"abcdefg", "\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        {"abcdefgh", "ab\u2026gh"},
        // A thumbs-up with a skin tone is one character of two code points.
        {"\U0001F44D\U0001F3FDbcdef\U0001F44D\U0001F3FD",
         "\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        {"\U0001F44D\U0001F3FDbcdefgh\U0001F44D\U0001F3FD",
         "\U0001F44D\U0001F3FDb\u2026h\U0001F44D\U0001F3FD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugLog::mask(c.input), c.expected) << c.input;
}

TEST(DebugLogMasking, SensitiveKeysContainASecretWordInAnyCase) {
    for (const char* key : {"apiKey", "OPENAI_API_KEY", "x-api-key", "refreshToken", "Password",
                            "client_secret", "Authorization", "bearer"})
        EXPECT_TRUE(DebugLog::isSensitiveKey(key)) << key;
    for (const char* key : {"name", "api key", "url", "appName", ""})
        EXPECT_FALSE(DebugLog::isSensitiveKey(key)) << key;
}

class DebugLogFileTest : public ::testing::Test {
protected:
    std::filesystem::path logFile() const { return folder / "Logs" / "qivra_debug.log"; }

    testing::TempFolder folder;
    platform::VirtualTimeLoop loop;
    DebugLog log{folder / "Logs", loop};
};

TEST_F(DebugLogFileTest, CreatesTheFolderAndWritesStampedMaskedLines) {
    loop.advanceBy(platform::seconds(3723.9));
    log.write("api_key=abcdefghij");
    log.write("two\nlines");
    EXPECT_EQ(readFile(logFile()),
              "[2026-01-01T01:02:03Z] api_key=ab\u2026ij\n"
              "[2026-01-01T01:02:03Z] two\nlines\n");
}

TEST_F(DebugLogFileTest, RotatesOnlyAFileLargerThanTwoMillionBytes) {
    std::filesystem::create_directories(logFile().parent_path());
    const auto rotated = folder / "Logs" / "qivra_debug.old.log";
    EXPECT_EQ(DebugLog::rotatedPath(logFile()), rotated);

    std::ofstream(logFile()) << std::string(2'000'000, 'x');
    log.write("kept");
    EXPECT_FALSE(std::filesystem::exists(rotated));
    EXPECT_EQ(std::filesystem::file_size(logFile()), 2'000'000u + 28u);

    std::ofstream(logFile(), std::ios::trunc) << std::string(2'000'001, 'y');
    std::ofstream(rotated, std::ios::trunc) << "an older rotation";
    log.write("fresh");
    EXPECT_EQ(std::filesystem::file_size(rotated), 2'000'001u);
    EXPECT_EQ(readFile(logFile()), "[2026-01-01T00:00:00Z] fresh\n");
}

// The descriptors of this process open on `file`.
int openDescriptorsOn(const std::filesystem::path& file) {
    int count = 0;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code ignored;
        if (std::filesystem::equivalent(fd.path(), file, ignored)) ++count;
    }
    return count;
}

TEST_F(DebugLogFileTest, KeepsTheFileOpenBetweenLinesAndFollowsItWhenMoved) {
    log.write("first");
    EXPECT_EQ(openDescriptorsOn(logFile()), 1) << "a line does not open and close the file";
    log.write("second");
    EXPECT_EQ(openDescriptorsOn(logFile()), 1);
    EXPECT_EQ(readFile(logFile()), "[2026-01-01T00:00:00Z] first\n[2026-01-01T00:00:00Z] second\n");

    // Someone moves the file away: the next line starts a new file by that name.
    std::filesystem::rename(logFile(), folder / "Logs" / "moved.log");
    log.write("third");
    EXPECT_EQ(readFile(logFile()), "[2026-01-01T00:00:00Z] third\n");
    EXPECT_EQ(openDescriptorsOn(folder / "Logs" / "moved.log"), 0);
}

// Lines the log cannot write are lost, and the system log says so once for
// each spell of failures.
TEST_F(DebugLogFileTest, AFolderThatTakesNoFileIsToldToTheSystemLogOncePerSpell) {
    const platform::SystemLogCapture systemLog;
    const auto blocker = logFile().parent_path();
    const auto block = [&] { std::ofstream(blocker) << "in the way"; };
    const std::string told = "[DebugLog] Cannot write " + logFile().string() +
                             ": Not a directory; its lines are lost until it can be written again.";
    block();
    log.write("lost");
    log.write("lost too");
    EXPECT_EQ(systemLog.lines(), std::vector<std::string>{told});

    std::filesystem::remove(blocker);
    log.write("kept");
    EXPECT_EQ(readFile(logFile()), "[2026-01-01T00:00:00Z] kept\n");
    std::filesystem::remove_all(blocker);
    block();
    log.write("lost again");
    EXPECT_EQ(systemLog.lines(), (std::vector<std::string>{told, told}));
}

TEST_F(DebugLogFileTest, ConcurrentWritersLoseNoLine) {
    constexpr int perThread = 10'000;
    auto writer = [&](char tag) {
        for (int i = 0; i < perThread; ++i)
            log.write(std::string(1, tag) + std::to_string(i));
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();

    std::istringstream lines(readFile(logFile()));
    int countA = 0, countB = 0;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.rfind("[2026-01-01T00:00:00Z] ", 0), 0u) << line;
        const char tag = line[23];
        (tag == 'a' ? countA : countB)++;
    }
    EXPECT_EQ(countA, perThread);
    EXPECT_EQ(countB, perThread);
}

}  // namespace
}  // namespace qivra
