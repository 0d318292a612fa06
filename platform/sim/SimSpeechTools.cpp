#include "platform/sim/SimSpeechTools.h"

namespace qivra::platform {

namespace {

// The handle the tool gets shares the speech the command keeps.
class SpeechHandle final : public ChildProcess {
public:
    explicit SpeechHandle(std::shared_ptr<SimChildProcess> speech) : speech_(std::move(speech)) {}
    pid_t pid() const override { return speech_->pid(); }
    std::optional<Exit> exit() const override { return speech_->exit(); }
    Exit waitForExit() const override { return speech_->waitForExit(); }
    bool signal(int signal) const override { return speech_->signal(signal); }

private:
    std::shared_ptr<SimChildProcess> speech_;
};

}  // namespace

std::unique_ptr<ChildProcess> SimSpeechCommand::start(const SpeechCommandRequest& request) {
    // A speech lasts until it is finished or signalled.
    auto speech = std::make_shared<SimChildProcess>();
    std::lock_guard lock(mutex_);
    starts_.push_back({speechCommandArguments(request), request.text});
    if (instantly_)
        speech->end(0);
    else
        speeches_.push_back(speech);
    return std::make_unique<SpeechHandle>(speech);
}

std::vector<SimSpeechCommand::Start> SimSpeechCommand::starts() const {
    std::lock_guard lock(mutex_);
    return starts_;
}

void SimSpeechCommand::finishAll() {
    std::lock_guard lock(mutex_);
    for (auto& speech : speeches_)
        if (auto alive = speech.lock()) alive->end(0);
    speeches_.clear();
}

void SimSpeechCommand::setSpeaksInstantly(bool instantly) {
    std::lock_guard lock(mutex_);
    instantly_ = instantly;
}

// What a task and the recognizer share: the task's handler while it runs.
struct SimSpeechRecognizer::Live {
    std::function<void(const RecognitionEvent&)> onEvent;
    bool ended = false;
};

class SimSpeechRecognizer::Task final : public RecognitionTask {
public:
    Task(SimSpeechRecognizer& owner, std::vector<RecognitionEvent> script,
         std::shared_ptr<Live> live)
        : owner_(owner), script_(std::move(script)), live_(std::move(live)) {}
    void append(std::span<const float> samples, const AudioFormat&) override {
        std::lock_guard lock(owner_.mutex_);
        owner_.samples_ += samples.size();
    }
    // The scripted events, or (with none) a final result that heard nothing.
    void finish() override {
        {
            std::lock_guard lock(owner_.mutex_);
            if (live_->ended) return;
            live_->ended = true;
        }
        if (script_.empty()) script_.push_back({std::string(), true, std::nullopt});
        for (const auto& event : script_)
            live_->onEvent(event);
        script_.clear();
    }
    void cancel() override {
        std::lock_guard lock(owner_.mutex_);
        if (!live_->ended) ++owner_.cancelled_;
        live_->ended = true;
        script_.clear();
    }

private:
    SimSpeechRecognizer& owner_;
    std::vector<RecognitionEvent> script_;
    std::shared_ptr<Live> live_;
};

bool SimSpeechRecognizer::supports(const std::string& language) {
    std::lock_guard lock(mutex_);
    return languages_.contains(language);
}

bool SimSpeechRecognizer::isAvailable(const std::string&) {
    std::lock_guard lock(mutex_);
    return available_;
}

bool SimSpeechRecognizer::recognizesOnDevice(const std::string& language) {
    return supports(language);
}

std::unique_ptr<RecognitionTask> SimSpeechRecognizer::start(
    const std::string& language, std::function<void(const RecognitionEvent&)> onEvent) {
    return startWithHints(language, {}, std::move(onEvent));
}

std::unique_ptr<RecognitionTask> SimSpeechRecognizer::startWithHints(
    const std::string& language, const RecognitionHints& hints,
    std::function<void(const RecognitionEvent&)> onEvent) {
    auto live = std::make_shared<Live>(Live{std::move(onEvent), false});
    std::lock_guard lock(mutex_);
    started_.push_back({language, hints});
    live_.push_back(live);
    holdsModel_ = true;
    return std::make_unique<Task>(*this, script_, std::move(live));
}

bool SimSpeechRecognizer::deliver(const RecognitionEvent& event) {
    std::shared_ptr<Live> target;
    {
        std::lock_guard lock(mutex_);
        for (auto it = live_.rbegin(); it != live_.rend() && !target; ++it)
            if (auto live = it->lock(); live && !live->ended) target = live;
    }
    if (!target) return false;
    target->onEvent(event);
    return true;
}

std::vector<SimSpeechRecognizer::Started> SimSpeechRecognizer::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

int SimSpeechRecognizer::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

int SimSpeechRecognizer::running() const {
    std::lock_guard lock(mutex_);
    return runningLocked();
}

int SimSpeechRecognizer::runningLocked() const {
    int count = 0;
    for (const auto& weak : live_)
        if (auto live = weak.lock(); live && !live->ended) ++count;
    return count;
}

void SimSpeechRecognizer::releaseIdleModels() {
    std::lock_guard lock(mutex_);
    if (runningLocked() == 0) holdsModel_ = false;
}

bool SimSpeechRecognizer::holdsModel() const {
    std::lock_guard lock(mutex_);
    return holdsModel_;
}

void SimSpeechRecognizer::setLanguages(std::set<std::string> languages) {
    std::lock_guard lock(mutex_);
    languages_ = std::move(languages);
}

void SimSpeechRecognizer::setAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

void SimSpeechRecognizer::script(std::vector<RecognitionEvent> events) {
    std::lock_guard lock(mutex_);
    script_ = std::move(events);
}

std::size_t SimSpeechRecognizer::samplesHeard() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

}  // namespace qivra::platform
