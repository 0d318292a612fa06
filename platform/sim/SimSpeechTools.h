#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/accessibility/DesktopPermissions.h"
#include "platform/sim/SimChildProcess.h"
#include "platform/speech/SpeechCommand.h"
#include "platform/speech/SpeechRecognizer.h"

namespace qivra::platform {

// A speech command that records each start and "speaks" until the test ends
// it (`finishAll`) or a signal does; with `speaksInstantly` every speech is
// over as soon as it starts.
class SimSpeechCommand final : public SpeechCommand {
public:
    struct Start {
        std::vector<std::string> arguments;  // as espeak-ng would get them
        std::string input;
    };

    std::unique_ptr<ChildProcess> start(const SpeechCommandRequest& request) override;

    std::vector<Start> starts() const;
    void finishAll();
    void setSpeaksInstantly(bool instantly);

private:
    mutable std::mutex mutex_;
    std::vector<Start> starts_;
    std::vector<std::weak_ptr<SimChildProcess>> speeches_;
    bool instantly_ = true;
};

// A recognizer that knows the languages a test gives it and answers every
// task with the scripted events when the audio ends (none scripted: a final
// result with no text). Tests also speak into the running task at any time
// (`deliver`) and read which tasks were started, with what, and cancelled.
class SimSpeechRecognizer final : public SpeechRecognizer {
public:
    struct Started {
        std::string language;
        RecognitionHints hints;
    };

    bool supports(const std::string& language) override;
    bool isAvailable(const std::string& language) override;
    bool recognizesOnDevice(const std::string& language) override;
    std::unique_ptr<RecognitionTask> start(
        const std::string& language, std::function<void(const RecognitionEvent&)> onEvent) override;
    std::unique_ptr<RecognitionTask> startWithHints(
        const std::string& language, const RecognitionHints& hints,
        std::function<void(const RecognitionEvent&)> onEvent) override;
    void releaseIdleModels() override;

    void setLanguages(std::set<std::string> languages);
    void setAvailable(bool available);
    void script(std::vector<RecognitionEvent> events);
    // Samples handed to the tasks so far.
    std::size_t samplesHeard() const;
    // Hands `event` to the newest task that is neither finished nor
    // cancelled; false when there is none.
    bool deliver(const RecognitionEvent& event);
    std::vector<Started> started() const;
    int cancelled() const;
    // Tasks neither finished nor cancelled nor destroyed.
    int running() const;
    // Whether a model is loaded: from a task's start until it is released
    // while no task runs.
    bool holdsModel() const;

private:
    class Task;
    struct Live;
    int runningLocked() const;
    mutable std::mutex mutex_;
    std::set<std::string> languages_ = {"en-US"};
    bool available_ = true;
    std::vector<RecognitionEvent> script_;
    std::size_t samples_ = 0;
    std::vector<Started> started_;
    std::vector<std::weak_ptr<Live>> live_;
    int cancelled_ = 0;
    bool holdsModel_ = false;
};

class SimDesktopPermissions final : public DesktopPermissions {
public:
    bool canCaptureScreen() override { return capture; }
    bool enableAccessibilityBus() override {
        ++busRequests;
        return true;
    }
    std::atomic<bool> capture = true;
    std::atomic<int> busRequests = 0;
};

}  // namespace qivra::platform
