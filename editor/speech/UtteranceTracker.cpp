#include "editor/speech/UtteranceTracker.h"

namespace qivra::editor {

namespace {

// Outside State: clang cannot default-construct a nested member with default
// initializers in an optional of the enclosing class.
struct Utterance {
    std::uint64_t id = 0;
    std::stop_source stop;
    SpeechCallbacks callbacks;
};

}  // namespace

struct UtteranceTracker::Ticket::State {
    FailureHandler onFailure;
    std::uint64_t lastID = 0;
    std::optional<Utterance> inFlight;

    void deliver(std::uint64_t id, Report report, const std::string& message) {
        if (!inFlight || inFlight->id != id) return;
        SpeechCallbacks& callbacks = inFlight->callbacks;
        if (report == Report::started) {
            if (auto start = std::exchange(callbacks.onStart, nullptr)) start();
            return;
        }
        SpeechCallbacks ended = std::move(callbacks);
        inFlight.reset();
        if (report == Report::failed)
            onFailure(std::move(ended), message);
        else if (ended.onFinish)
            ended.onFinish(false);
    }
};

void UtteranceTracker::Ticket::report(Report kind, std::string message) const {
    mainQueue_->post([state = state_, id = id_, kind, message = std::move(message)] {
        if (const auto alive = state.lock()) alive->deliver(id, kind, message);
    });
}

UtteranceTracker::UtteranceTracker(platform::MainQueue& mainQueue, FailureHandler onFailure)
    : mainQueue_(mainQueue), state_(std::make_shared<Ticket::State>()) {
    state_->onFailure = std::move(onFailure);
}

UtteranceTracker::~UtteranceTracker() {
    if (state_->inFlight) state_->inFlight->stop.request_stop();
}

bool UtteranceTracker::isSpeaking() const {
    return state_->inFlight.has_value();
}

UtteranceTracker::Ticket UtteranceTracker::begin(SpeechCallbacks callbacks) {
    stop();
    // Callbacks of an utterance that already ended are let go uncalled.
    auto& utterance = state_->inFlight.emplace();
    utterance.id = ++state_->lastID;
    utterance.callbacks = std::move(callbacks);
    return Ticket(utterance.id, utterance.stop.get_token(), state_, mainQueue_);
}

void UtteranceTracker::stop() {
    if (!state_->inFlight) return;
    auto stopped = std::move(*state_->inFlight);
    state_->inFlight.reset();
    stopped.stop.request_stop();
    if (stopped.callbacks.onFinish) stopped.callbacks.onFinish(true);
}

}  // namespace qivra::editor
