// Dictation end to end on a real desktop: Xvfb with openbox, a private
// PulseAudio daemon whose microphone is a pipe that plays committed
// espeak-ng recordings, pocketsphinx, the X11 key tap and XTEST typing into
// the test field application in front.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include <X11/keysym.h>
#include "editor/speech/SpeechManager.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PocketsphinxRecognizer.h"
#include "platform/linux/PulseAudio.h"
#include "platform/linux/X11EventTap.h"
#include "platform/linux/X11KeySynth.h"
#include "platform/qt/QtEventLoop.h"
#include "tests/editor/SpeechFixture.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/PulseServer.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/SpeechRecording.h"
#include "tests/support/TempFolder.h"

#include "tests/support/QtLoop.h"
#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra::editor {
namespace {

using qivra::testing::QtTestApp;

const std::filesystem::path audio = qivra::testing::inSourceTree(QIVRA_SPEECH_AUDIO_DIR);

// The microphone: a room's faint noise in real time, and a recording when
// asked.
class Microphone {
public:
    explicit Microphone(const std::string& pipe)
        : thread_([this, pipe] {
              // Never blocking: a source that no one records from stops reading,
              // and what it would not take is dropped as it would be anyway.
              const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
              std::vector<std::int16_t> chunk(800);  // 50 ms
              while (!stop_) {
                  {
                      std::lock_guard lock(mutex_);
                      for (std::size_t i = 0; i < chunk.size(); ++i) {
                          auto& sample = chunk[i];
                          sample = queued_.empty() ? std::int16_t(i % 2 ? 4 : -4) : queued_.front();
                          if (!queued_.empty()) queued_.pop_front();
                      }
                  }
                  if (fd >= 0) (void)::write(fd, chunk.data(), chunk.size() * 2);
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
              if (fd >= 0) ::close(fd);
          }) {}
    ~Microphone() {
        stop_ = true;
        thread_.join();
    }
    void play(const std::filesystem::path& file) {
        const auto samples = qivra::testing::wavSamples(file);
        std::lock_guard lock(mutex_);
        queued_.insert(queued_.end(), samples.begin(), samples.end());
    }
    bool playing() {
        std::lock_guard lock(mutex_);
        return !queued_.empty();
    }

private:
    std::mutex mutex_;
    std::deque<std::int16_t> queued_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// Runs Qt's loop for `seconds` of real time.
void spinFor(double seconds) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::int64_t(seconds * 1000));
    while (std::chrono::steady_clock::now() < until)
        qivra::testing::waitForEvents();
}

// Runs Qt's loop until `done` holds or `seconds` pass; whether it held.
bool spinUntil(const std::function<bool()>& done, double seconds) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::int64_t(seconds * 1000));
    while (!done() && std::chrono::steady_clock::now() < until)
        qivra::testing::waitForEvents();
    return done();
}

// The manager's status line and conversation, for a failure's message.
std::string conversation(const SpeechManager& manager) {
    std::string out = *manager.statusMessage;
    for (const auto& text : testing::SpeechFixture::texts(manager))
        out += " | " + text;
    return out;
}

class DictationDesktop : public ::testing::Test {
protected:
    std::unique_ptr<SpeechManager> make() {
        SpeechManager::Dependencies dependencies{
            f.defaults,      loop,     f.synthesizer, f.output, f.permissions,
            f.accessibility, f.helper, nullptr,       nullptr,  nullptr};
        dependencies.recognizer = &recognizer;
        dependencies.audioInput = &input;
        dependencies.pushToTalkTap = &tap;
        dependencies.keySynth = &synth;
        dependencies.clipboard = &f.clipboard;
        dependencies.workspace = &workspace;
        dependencies.sounds = &f.sounds;
        return std::make_unique<SpeechManager>(std::move(dependencies));
    }

    QtTestApp<QApplication> app;
    qivra::testing::TempFolder home;
    qivra::testing::FieldDesktop field{home.path(),
                                       qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    qivra::testing::PulseServer server;
    Microphone microphone{server.pipe()};
    qivra::testing::XTestKeys keys;
    platform::QtEventLoop loop;
    testing::SpeechFixture f;
    platform::PocketsphinxRecognizer recognizer;
    platform::PulseAudioInput input;
    const std::shared_ptr<platform::OwnKeyEvents> ownKeys =
        std::make_shared<platform::OwnKeyEvents>();
    platform::X11EventTap tap{ownKeys};
    platform::X11KeySynth synth{ownKeys};
    platform::LinuxWorkspace workspace;
};

TEST_F(DictationDesktop, PushToTalkTypesWhatWasSaidIntoTheFrontApplication) {
    const auto manager = make();
    manager->startPushToTalk();
    ASSERT_TRUE(*manager->pushToTalkActive) << *manager->statusMessage;
    // Control-Option-Space is Super+Alt+Space on X11.
    keys.chord({XK_Super_L, XK_Alt_L, XK_space});
    // The microphone is open once its noise shows in the level.
    ASSERT_TRUE(spinUntil([&] { return *manager->audioLevel > 0; }, 30));
    microphone.play(audio / "hello-world.wav");
    // The recognizer has heard it all (the server's capture lags the pipe).
    ASSERT_TRUE(spinUntil([&] { return *manager->partialText == "hello world"; }, 30))
        << "heard \"" << *manager->partialText << "\"";
    keys.chord({XK_Super_L, XK_Alt_L, XK_space});
    ASSERT_TRUE(spinUntil([&] { return field.text() == "hello world"; }, 30))
        << "the field holds \"" << field.text() << "\"; " << conversation(*manager);
    spinFor(0.5);
    EXPECT_EQ(field.text(), "hello world") << "no hotkey key reached the field";
    manager->stopPushToTalk();
}

TEST_F(DictationDesktop, ADoubleTapOfSuperTogglesDictation) {
    // "ctrl-ctrl" is a double tap of Super on X11.
    const auto manager = make();
    manager->setSelectedHotkeyID("ctrl-ctrl");
    manager->startPushToTalk();
    ASSERT_TRUE(*manager->pushToTalkActive) << *manager->statusMessage;
    keys.chord({XK_Super_L});
    keys.chord({XK_Super_L});
    ASSERT_TRUE(spinUntil([&] { return *manager->audioLevel > 0; }, 30)) << conversation(*manager);
    microphone.play(audio / "hello-world.wav");
    ASSERT_TRUE(spinUntil([&] { return *manager->partialText == "hello world"; }, 30))
        << "heard \"" << *manager->partialText << "\"";
    keys.chord({XK_Super_L});
    keys.chord({XK_Super_L});
    ASSERT_TRUE(spinUntil([&] { return field.text() == "hello world"; }, 30))
        << "the field holds \"" << field.text() << "\"; " << conversation(*manager);
    manager->stopPushToTalk();
}

TEST_F(DictationDesktop, TheWakePhraseThenACommandTypesTheCommand) {
    f.defaults.setValue("voiceWakePhrase", std::string("hey computer"));
    f.defaults.setValue("voiceWakeEnabled", true);
    const auto manager = make();
    manager->restoreVoiceWakeIfNeeded();
    ASSERT_TRUE(spinUntil([&] { return *manager->voiceWakeActive; }, 30))
        << *manager->statusMessage;
    // The listener hears what is said once its stream records.
    ASSERT_TRUE(spinUntil(
        [&] {
            spinFor(0.1);
            return server.recordingStreams() == 1;
        },
        30));
    microphone.play(audio / "hey-computer.wav");
    ASSERT_TRUE(spinUntil([&] { return *manager->isInTalkMode; }, 60))
        << "heard \"" << *manager->wakePartialText << "\"; " << conversation(*manager);
    ASSERT_TRUE(spinUntil([&] { return *manager->audioLevel > 0; }, 30));
    microphone.play(audio / "hello-world.wav");
    ASSERT_TRUE(spinUntil([&] { return *manager->partialText == "hello world"; }, 30))
        << "heard \"" << *manager->partialText << "\"";
    // The talk turn listens 30 s, then takes what it heard.
    ASSERT_TRUE(spinUntil([&] { return field.text() == "hello world"; }, 60))
        << "the field holds \"" << field.text() << "\"; " << conversation(*manager);
    manager->stopVoiceWake();
}

}  // namespace
}  // namespace qivra::editor
