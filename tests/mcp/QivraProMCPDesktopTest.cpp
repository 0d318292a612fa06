// The server program's speech and agent mail on a real desktop: a private
// PulseAudio daemon, espeak-ng and several server processes at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

#include "mcp/MCPClientToken.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/mcp/MCPServerHome.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/BareSessionBus.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PulseServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/TinyWhisperModel.h"
#include "tests/support/XvfbServer.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

const std::string token = "desktop-token-0123456789";

// Seconds of speech in the WAV file espeak-ng writes for `text`.
double speechSeconds(const std::string& text) {
    const auto wave = platform::PosixProcessRunner().run(
        {{"espeak-ng", "--stdout", text}, platform::seconds(30)});
    if (wave.output.size() <= 44) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(wave.output[i]); };
    const std::uint32_t rate = byte(24) | byte(25) << 8 | byte(26) << 16 | byte(27) << 24;
    return static_cast<double>(wave.output.size() - 44) / (2.0 * rate);
}

// The loudest 16-bit sample of a raw recording.
int peakOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    int peak = 0;
    std::int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

// Processes whose parent is `parent` and whose command name is `name`.
int childrenNamed(pid_t parent, const std::string& name) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        std::string line, comm;
        pid_t ppid = -1;
        while (std::getline(status, line)) {
            if (line.starts_with("Name:\t")) comm = line.substr(6);
            if (line.starts_with("PPid:\t")) ppid = std::stoi(line.substr(6));
        }
        if (ppid == parent && comm == name) ++count;
    }
    return count;
}

std::string callLine(int id, const std::string& tool, const json& arguments) {
    return json{{"jsonrpc", "2.0"},
                {"id", id},
                {"method", "tools/call"},
                {"params", {{"name", tool}, {"arguments", arguments}}}}
               .dump() +
           "\n";
}

class QivraProMCPDesktopTest : public ::testing::Test {
protected:
    QivraProMCPDesktopTest() {
        testing::admitClientToEveryTool(home.path() / ".local/share/qivra-pro/mcp", token);
    }

    std::unique_ptr<testing::ChildProgram> startServer() const {
        std::vector<std::string> environment = {"HOME=" + home.path().string(),
                                                "PATH=/usr/bin:/bin", "TZ=UTC",
                                                "QIVRA_MCP_TOKEN=" + token};
        for (const char* name :
             {"PULSE_SERVER", "DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        return std::make_unique<testing::ChildProgram>(
            qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), std::vector<std::string>{},
            environment);
    }

    // The text of the answer to one call.
    static std::string call(testing::ChildProgram& server, const std::string& tool,
                            const json& arguments = json::object()) {
        server.send(callLine(1, tool, arguments));
        const auto line = server.readLine();
        if (line.empty()) return "(no answer)";
        return json::parse(line)["result"]["content"][0]["text"].get<std::string>();
    }

    testing::TempFolder home;
};

// A PulseAudio daemon whose default sink "first" is recorded through its
// monitor, with a two-channel microphone "testmic" as the default input.
class SpeechDesktopTest : public QivraProMCPDesktopTest {
protected:
    SpeechDesktopTest()
        : pulse({16000, 1}, {"module-null-source source_name=testmic channels=2 "
                             "description=testmic"}) {
        platform::PosixProcessRunner().run(
            {{"pactl", "set-default-source", "testmic"}, platform::seconds(10)});
        platform::PosixProcessRunner().run(
            {{"pactl", "set-default-sink", "first"}, platform::seconds(10)});
    }

    std::unique_ptr<testing::ChildProcess> recordSink() const {
        return std::make_unique<testing::ChildProcess>(
            std::vector<std::string>{"parec", "--device=first.monitor", "--raw", "--format=s16le",
                                     "--rate=16000", "--channels=1", recording.string()});
    }

    testing::PulseServer pulse;
    const std::filesystem::path recording = home.path() / "sink.raw";
};

TEST_F(SpeechDesktopTest, speakIsHeardAndAnswersOnceTheSpeechIsOver) {
    const std::string text = "one two three four";
    const double length = speechSeconds(text);
    ASSERT_GT(length, 0.5);
    auto server = startServer();
    // The first call waits for the server's start; only the speech is timed.
    ASSERT_EQ(call(*server, "stop_speaking"), "No speech in progress.");
    auto recorder = recordSink();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto start = Clock::now();
    EXPECT_EQ(call(*server, "speak", {{"text", text}}), "Spoke 4 words (18 characters)");
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    recorder->stop();

    EXPECT_GE(took, 0.8 * length) << "answered before the speech was over";
    EXPECT_LE(took, length + 3.0) << "answered long after the speech";
    EXPECT_GT(peakOf(recording), 1000) << "nothing was heard on the sink";
    EXPECT_EQ(server->finish().exitStatus, 0);
}

TEST_F(SpeechDesktopTest, stopSpeakingEndsEspeakAtOnce) {
    auto server = startServer();
    EXPECT_EQ(call(*server, "speak",
                   {{"text",
                     "This sentence is long enough to keep the speaker busy for a good "
                     "many seconds, far longer than the test waits."},
                    {"wait", false}}),
              "Speaking 110 characters in background. Use stop_speaking to interrupt.");
    for (int i = 0; i < 100 && childrenNamed(server->pid(), "espeak-ng") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(childrenNamed(server->pid(), "espeak-ng"), 1);

    const auto start = Clock::now();
    EXPECT_EQ(call(*server, "stop_speaking"), "Speech stopped.");
    // Far sooner than the speech would end (a loaded machine may take a
    // moment beyond the usual few milliseconds).
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(childrenNamed(server->pid(), "espeak-ng"), 0);
    EXPECT_EQ(call(*server, "stop_speaking"), "No speech in progress.");
    EXPECT_EQ(server->finish().exitStatus, 0);
}

TEST_F(SpeechDesktopTest, listsTheMicrophonesButNoMonitor) {
    auto server = startServer();
    const auto answer = json::parse(call(*server, "list_input_devices"));
    const json* testmic = nullptr;
    for (const auto& device : answer["devices"]) {
        EXPECT_EQ(device["name"].get<std::string>().find("Monitor"), std::string::npos) << device;
        if (device["name"] == "testmic") testmic = &device;
    }
    ASSERT_NE(testmic, nullptr) << answer;
    EXPECT_EQ((*testmic)["channels"], 2);
    EXPECT_EQ((*testmic)["is_default"], true);
    EXPECT_EQ(answer["default_device_id"], (*testmic)["id"]);
    EXPECT_EQ(answer["count"], answer["devices"].size());
    EXPECT_EQ(server->finish().exitStatus, 0);
}

// A PulseAudio daemon whose default input is a microphone fed from a pipe
// at espeak-ng's rate, and the folder the speech settings download whisper
// models into.
class ListenDesktopTest : public QivraProMCPDesktopTest {
protected:
    ListenDesktopTest() : pulse({22050, 1}) {
        platform::PosixProcessRunner().run(
            {{"pactl", "set-default-source", "mic"}, platform::seconds(10)});
    }

    // Feeds the microphone in real time, as a sound card would (a pipe
    // source passes on whatever is written at once): half a second of
    // silence, `clip` (16-bit samples at 22,050 Hz), then silence until the
    // object goes. Nothing is written once nobody records.
    class Microphone {
    public:
        Microphone(const std::string& pipe, std::string clip)
            : fd_(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)),
              thread_([this, clip = std::move(clip)] {
                  const std::size_t piece = 2048 * 2;  // bytes of 2,048 frames
                  std::string sound = std::string(11025 * 2, '\0') + clip;
                  auto next = Clock::now();
                  for (std::size_t at = 0; !stop_; at += piece) {
                      if (at + piece > sound.size()) sound.resize(at + piece, '\0');
                      if (::write(fd_, sound.data() + at, piece) < 0 && errno != EAGAIN) return;
                      next += std::chrono::microseconds(2048 * 1'000'000 / 22050);
                      std::this_thread::sleep_until(next);
                  }
              }) {}
        ~Microphone() {
            stop_ = true;
            thread_.join();
            ::close(fd_);
        }

    private:
        int fd_;
        std::atomic<bool> stop_ = false;
        std::thread thread_;
    };

    const std::filesystem::path models =
        home.path() / ".local/share/qivra-pro/speech/WhisperModels";
    testing::PulseServer pulse;
};

TEST_F(ListenDesktopTest, withoutAModelTheAnswerSaysWhereToPutOne) {
    auto server = startServer();
    EXPECT_EQ(call(*server, "listen", {{"duration", 1}}),
              "Error [TOOL_FAILED]: No Whisper speech model is installed. Save a whisper.cpp "
              "model file (for example ggml-base.bin from "
              "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-base.bin) in the "
              "folder " +
                  models.string() + ", then listen again.");
    EXPECT_EQ(server->finish().exitStatus, 0);
}

// check_permissions asks the recognizer listen really uses: whisper, granted
// while a model is installed, and its own remedy while none is.
TEST_F(ListenDesktopTest, speechRecognitionIsGrantedWhileAWhisperModelIsInstalled) {
    const auto speechRecognition = [&] {
        auto server = startServer();
        const auto report = json::parse(call(*server, "check_permissions"));
        server->finish();
        return report["permissions"]["speech_recognition"];
    };
    const auto missing = speechRecognition();
    EXPECT_EQ(missing["granted"], false);
    EXPECT_TRUE(missing["how_to_grant"].get<std::string>().starts_with(
        "No Whisper speech model is installed."))
        << missing.dump();

    std::filesystem::create_directories(models);
    platform::writeFileAtomically(models / "ggml-base.bin",
                                  qivra::testing::tinyWhisperModelBytes());
    EXPECT_EQ(speechRecognition()["granted"], true);
}

// The generated model's random weights turn speech into nonsense words, so
// what is checked is that the spoken clip reached whisper.cpp and came back
// as recognised text in the answer's shape, not which words it holds.
TEST_F(ListenDesktopTest, recordsTheMicrophoneAndTranscribesWithTheInstalledModel) {
    std::filesystem::create_directories(models);
    platform::writeFileAtomically(models / "ggml-base.bin",
                                  qivra::testing::tinyWhisperModelBytes());
    const auto wave = platform::PosixProcessRunner().run(
        {{"espeak-ng", "--stdout", "one two three four"}, platform::seconds(30)});
    ASSERT_GT(wave.output.size(), 44u + 22050u);
    auto server = startServer();
    ASSERT_NE(call(*server, "list_input_devices"), "(no answer)");

    server->send(callLine(2, "listen", {{"duration", 4}}));
    std::string line;
    {
        Microphone microphone(pulse.pipe(), wave.output.substr(44));
        // The answer comes once the four seconds are recorded and transcribed;
        // the server gives the transcription two minutes, which a loaded
        // two-core machine can need, and so does this wait.
        line = server->readLine(std::chrono::seconds(4 + 120));
    }
    ASSERT_FALSE(line.empty());
    const auto text = json::parse(line)["result"]["content"][0]["text"].get<std::string>();
    const auto heard = json::parse(text, nullptr, false);
    ASSERT_TRUE(heard.is_object()) << text;
    EXPECT_TRUE(heard["text"].is_string());
    EXPECT_FALSE(heard["text"].get<std::string>().empty());
    EXPECT_EQ(heard["duration_seconds"], 4.0);
    EXPECT_EQ(heard["language"], "en-US");
    EXPECT_EQ(heard["on_device"], true);
    // Four seconds of 4,096-frame buffers at 22,050 Hz are about 22.
    EXPECT_GE(heard["audio_buffers"].get<int>(), 15) << text;
    EXPECT_LE(heard["audio_buffers"].get<int>(), 27) << text;
    EXPECT_GT(heard["peak_audio_level"].get<double>(), 0.1) << "the speech was not heard";
    EXPECT_EQ(server->finish().exitStatus, 0);
}

TEST_F(QivraProMCPDesktopTest, twoServersSendingAtOnceNumberEveryMessageOnce) {
    auto first = startServer();
    auto second = startServer();
    std::string firstCalls, secondCalls;
    for (int i = 1; i <= 200; ++i) {
        firstCalls += callLine(i, "send_agent_message",
                               {{"channel", "team"}, {"body", "first " + std::to_string(i)}});
        secondCalls += callLine(i, "send_agent_message",
                                {{"channel", "team"}, {"body", "second " + std::to_string(i)}});
    }
    // Standard input stays open until every answer is in: the server ends
    // at the end of its input without finishing the calls still queued.
    const auto answers = [](testing::ChildProgram& server, const std::string& calls) {
        server.send(calls);
        int sent = 0;
        for (int i = 0; i < 200; ++i)
            if (server.readLine().find("Sent message #") != std::string::npos) ++sent;
        return sent;
    };
    int secondSent = 0;
    std::thread other([&] { secondSent = answers(*second, secondCalls); });
    EXPECT_EQ(answers(*first, firstCalls), 200);
    other.join();
    EXPECT_EQ(secondSent, 200);
    EXPECT_EQ(first->finish().exitStatus, 0);
    EXPECT_EQ(second->finish().exitStatus, 0);

    const auto file = home.path() / ".local/share/qivra-pro/mcp/agent-mail/team.jsonl";
    const auto lines = testing::splitLines(platform::readWholeFile(file).value_or(""));
    ASSERT_EQ(lines.size(), 400u);
    std::set<std::int64_t> ids;
    std::set<std::string> bodies;
    for (const auto& line : lines) {
        const auto message = json::parse(line);
        ids.insert(message["id"].get<std::int64_t>());
        bodies.insert(message["body"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), 400u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 400);
    EXPECT_EQ(bodies.size(), 400u);
}

// Each server starts on an X server of its own with no other client, which
// resets once its last client leaves and closes what connected meanwhile
// (the session's server never resets, as one with a desktop on it). Every
// start keeps its display (its clipboard is served) and ends normally.
TEST_F(QivraProMCPDesktopTest, everyStartOnAServerWithoutOtherClientsKeepsItsDisplay) {
    const testing::XvfbServer display;
    std::vector<std::string> environment = {"HOME=" + home.path().string(), "PATH=/usr/bin:/bin",
                                            "QIVRA_MCP_TOKEN=" + token,
                                            "DISPLAY=" + display.display()};
    // The session's bus: the accessibility bus it starts is on the session's display.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        environment.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + bus);
    for (int start = 1; start <= 20; ++start) {
        testing::ChildProgram server(qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), {},
                                     environment);
        EXPECT_EQ(call(server, "set_clipboard", {{"text", "kept"}}), "Clipboard set (4 characters)")
            << "start " << start;
        EXPECT_EQ(server.finish().exitStatus, 0) << "start " << start;
    }
}

// The accessibility permission is what the session's buses answer, the same
// in check_permissions and in the server's start-up line: no session bus, a
// session bus without the accessibility bus, that bus with assistive
// technologies off, then on.
TEST_F(QivraProMCPDesktopTest, accessibilityIsGrantedOnlyWhileTheAccessibilityBusAnswers) {
    struct Answer {
        json accessibility;
        std::string log;
    };
    testing::BareSessionBus session(home.path());
    ASSERT_TRUE(session.ready());
    const auto ask = [&](bool sessionBus) {
        std::vector<std::string> environment = {"HOME=" + home.path().string(),
                                                "PATH=/usr/bin:/bin", "QIVRA_MCP_TOKEN=" + token};
        if (sessionBus) environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + session.address());
        testing::ChildProgram server(qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), {},
                                     environment);
        server.send(callLine(1, "check_permissions", json::object()));
        const auto line = server.readLine();
        const auto run = server.finish();
        const auto text = json::parse(line)["result"]["content"][0]["text"].get<std::string>();
        return Answer{json::parse(text)["permissions"]["accessibility"], run.err};
    };
    const auto refused = [](const Answer& answer, const std::string& reason) {
        EXPECT_EQ(answer.accessibility["granted"], false);
        EXPECT_EQ(answer.accessibility["reason"], reason);
        EXPECT_NE(answer.log.find("Accessibility permission NOT granted."), std::string::npos)
            << answer.log;
        EXPECT_NE(answer.log.find("   " + reason), std::string::npos) << answer.log;
    };

    refused(ask(false),
            "No session bus answers (DBUS_SESSION_BUS_ADDRESS is unset or stale), so the "
            "accessibility bus cannot be reached: run Qivra Pro inside a desktop session.");
    refused(ask(true),
            "The accessibility bus is not running in this session: install at-spi2-core, then "
            "log out and in again.");

    testing::AccessibilityBus bus(30, testing::AccessibilityBus::Assistive::off);
    ASSERT_TRUE(bus.ready());
    refused(ask(true),
            "Assistive technologies are turned off: turn them on in the desktop's accessibility "
            "settings (on GNOME: gsettings set org.gnome.desktop.interface "
            "toolkit-accessibility true), then try again.");

    ASSERT_TRUE(bus.turnAssistiveTechnologiesOn());
    const auto granted = ask(true);
    EXPECT_EQ(granted.accessibility["granted"], true);
    EXPECT_FALSE(granted.accessibility.contains("reason"));
    EXPECT_NE(granted.log.find("Accessibility permission granted."), std::string::npos)
        << granted.log;
    EXPECT_EQ(granted.log.find("NOT granted"), std::string::npos) << granted.log;
}

}  // namespace
}  // namespace qivra::mcp
