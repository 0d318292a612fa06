#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "editor/speech/SpeechOutputBackend.h"
#include "platform/time/MainQueue.h"

namespace qivra::editor {

// The utterance in flight of a speech backend that produces its audio on a
// worker: its stop source and callbacks, and the worker's reports, which
// reach the callbacks on the main queue only while their utterance is still
// the one in flight (a report of one stopped or replaced meanwhile is stale
// and dropped). Main thread, except the Ticket, which belongs to the worker.
class UtteranceTracker {
public:
    enum class Report { started, finished, failed };
    // What a failure does with the callbacks of the utterance it ended.
    using FailureHandler = std::function<void(SpeechCallbacks ended, const std::string& message)>;

    // One utterance as its worker sees it. Any thread.
    class Ticket {
    public:
        std::stop_token stop() const { return stop_; }
        // Queues `kind` for the main thread.
        void report(Report kind, std::string message = {}) const;

    private:
        friend class UtteranceTracker;
        struct State;
        Ticket(std::uint64_t id, std::stop_token stop, std::weak_ptr<State> state,
               platform::MainQueue& mainQueue)
            : id_(id), stop_(std::move(stop)), state_(std::move(state)), mainQueue_(&mainQueue) {}
        std::uint64_t id_;
        std::stop_token stop_;
        std::weak_ptr<State> state_;
        platform::MainQueue* mainQueue_;
    };

    UtteranceTracker(platform::MainQueue& mainQueue, FailureHandler onFailure);
    // Requests the stop of the utterance in flight without calling it back.
    ~UtteranceTracker();
    UtteranceTracker(const UtteranceTracker&) = delete;
    UtteranceTracker& operator=(const UtteranceTracker&) = delete;

    bool isSpeaking() const;
    // Stops the utterance in flight and makes `callbacks` the new one's.
    Ticket begin(SpeechCallbacks callbacks);
    // Ends the utterance in flight, which finishes interrupted; idle, it
    // calls nothing.
    void stop();

private:
    platform::MainQueue& mainQueue_;
    std::shared_ptr<Ticket::State> state_;
};

}  // namespace qivra::editor
