#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coach/core/CoachConfig.h"
#include "editor/teach-skills/TeachRecords.h"
#include "engine/GlobalUIObservationReader.h"
#include "engine/Published.h"
#include "models/store/DataStore.h"
#include "platform/input/GlobalInputSource.h"
#include "platform/time/LocalCalendar.h"
#include "platform/time/SerialQueue.h"

namespace tovira {
class LLMClient;
}

namespace qivra::editor {

// Records what the user does in other applications (clicks, key
// combinations, typed text, scrolling, application switches) as
// TeachEvents, asks the coach's model for a shortcut that would do it, and
// adds the proposal to a store. One per process, made by the application
// and handed to every editor window, so a recording outlives its window.
//
// A key typed while a password field has the focus never becomes text: a
// run of such keys is one "[secure text]" event. Whether the focus is in a
// password field is read before the first key after anything that may move
// the focus (a click, a switch, a key combination, Tab or Return); until it
// is known, or when such input came before the answer did, a key counts as
// secure. Keys the input source reports as secure (typed while the session
// is locked) are secure too, combinations included.
//
// Threads: every operation and published value belongs to the main thread.
// Clicks' elements and the focus are looked up on a worker of the
// recorder's own; the model is asked on the coach's workers. Events are
// appended in the order their input arrived: input behind a look-up waits
// for it.
class TeachRecorder {
public:
    struct Seams {
        platform::GlobalInputSource& input;
        platform::Workspace& workspace;
        // The element a click went to: accessibility, the windows on screen.
        GlobalUIObservationReader::Seams lookup;
        const platform::Clock& clock;
        const platform::MonotonicClock& monotonic;
        platform::MainQueue& main;
        platform::BackgroundQueue& workers;
        const tovira::LLMClient& model;
        // Hands the coach's settings, as they stand when an analysis
        // starts, to `use` on the main thread: at once, or once a key still
        // being read from the keyring is in.
        std::function<void(std::function<void(tovira::CoachConfig)> use)> coachConfig;
        // Where prompt times are shown; the user's zone when left empty.
        platform::DateSettings dates = {};
    };

    static constexpr double scrollThrottleSeconds = 0.8;
    static constexpr const char* secureText = "[secure text]";
    static constexpr const char* noEventsMessage =
        "No events recorded. Perform some actions while recording.";
    static constexpr const char* noProviderMessage =
        "No AI provider configured. Set up your API key in Preferences \u2192 AI Coach.";
    static constexpr const char* unparsableMessage =
        "Could not parse AI response. Try recording again with clearer actions.";

    explicit TeachRecorder(Seams seams);
    // Stops listening, and waits for a lookup under way.
    ~TeachRecorder();
    TeachRecorder(const TeachRecorder&) = delete;
    TeachRecorder& operator=(const TeachRecorder&) = delete;

    Signal<> objectWillChange;
    Published<bool> isRecording{objectWillChange, false};
    // Each appended event is one change.
    Published<std::vector<TeachEvent>> events{objectWillChange};
    Published<TeachAnalysisState> analysisState{objectWillChange};
    Published<std::optional<ShortcutSuggestion>> suggestion{objectWillChange};
    // Whether the last recording ended without an event; false again once
    // another starts or the events are cleared.
    Published<bool> capturedNothing{objectWillChange, false};

    // Whether this session can record at all, and why not.
    platform::SeamStatus inputStatus() const { return s_.input.status(); }
    // What a recording cannot hear here; "" when it hears everything.
    std::string inputLimitation() const { return s_.input.limitation(); }

    // Begins a new recording (events, analysis and suggestion emptied); an
    // application other than this product in front is its first event.
    // Nothing while a recording runs, or when the session cannot record.
    void startRecording();
    // Ends the recording: typed text is flushed, input still waiting is
    // recorded, a trailing switch to this product is trimmed, and input
    // handled from now on is dropped.
    void stopRecording();
    // Empties the events, the analysis and the suggestion; a recording goes
    // on, and keys typed before are still recorded after.
    void clear();

    // Asks the model for a suggestion from the events; nothing while one is
    // asked already (or waits for the coach's key). The outcome arrives in
    // analysisState and suggestion.
    void analyze();
    // Adds the suggestion's commands and an active shortcut running them to
    // `store`; the shortcut's name, or nothing without a suggestion. Takes
    // every identifier before writing, so IdentifierExhausted leaves the
    // store as it was.
    std::optional<std::string> createShortcut(DataStore& store) const;
    // The prompt for the events recorded so far.
    std::string buildPrompt() const;

private:
    // One piece of input or an activation, with what was known when it came.
    struct Step {
        enum class Kind { input, activation } kind = Kind::input;
        platform::GlobalInput input;
        std::optional<platform::RunningApplication> application;
        platform::TimePoint time;
        platform::MonotonicTime monotonic;
        // The application in front as the input came: its name ("Unknown"
        // for none) and identifier.
        std::string appName;
        std::optional<std::string> bundleIdentifier;
        // A click's element, or for a key whether the focus is in a
        // password field, once looked up.
        bool ready = true;
        std::optional<GlobalUIObservation> element;
        std::optional<bool> secureFocus;
        std::uint64_t sequence = 0;
    };

    void analyzeWith(const tovira::CoachConfig& config);
    void hear(const platform::GlobalInput& input);
    void activated(const platform::ApplicationEvent& event);
    void enqueue(Step step);
    // Handles the steps at the head whose lookup is done.
    void drain();
    void handle(Step& step);
    void click(const Step& step, bool right);
    void key(const Step& step);
    void secureKey(const Step& step);
    void scroll(const Step& step);
    void activation(const Step& step);
    void flushTypedText();
    void append(TeachEvent event);
    bool isOwn(const std::optional<std::string>& bundleIdentifier) const;
    void finishAnalysis(std::string reply, std::exception_ptr error);
    void stopListening();

    Seams s_;
    std::optional<std::string> ownBundleIdentifier_;
    std::optional<platform::ApplicationObserverToken> observer_;
    std::deque<Step> pending_;
    // Bumped by every start and stop: lookups of an earlier one are dropped.
    std::uint64_t generation_ = 0;
    std::optional<std::string> lastAppName_;
    std::string keystrokeBuffer_;
    std::string keystrokeBufferApp_;
    std::optional<platform::TimePoint> keystrokeBufferStart_;
    // Whether the last input was a secure key, whose run is one event.
    bool inSecureRun_ = false;
    // Whether the focus may have moved since it was last read (as input is
    // enqueued), and whether it was in a password field (as it is handled).
    bool focusMayHaveMoved_ = true;
    bool focusSecure_ = true;
    // Input counted as it is enqueued, and the last that may have moved the focus.
    std::uint64_t sequence_ = 0, lastFocusMove_ = 0;
    std::optional<platform::MonotonicTime> lastScroll_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    GlobalUIObservationReader reader_;
    platform::SerialQueue lookups_;  // last: its tasks use the reader
};

}  // namespace qivra::editor
