#include "editor/teach-skills/TeachRecorder.h"

#include <algorithm>
#include <utility>

#include "coach/core/CoachPromptBudget.h"
#include "coach/core/LLMClient.h"
#include "editor/teach-skills/TeachAnalysis.h"
#include "models/keys/KeyCodeMap.h"
#include "models/keys/ModifierFlags.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::editor {

namespace {

using Kind = platform::GlobalInput::Kind;
using Type = TeachEvent::EventType;

// Control, Option or Command: Shift alone makes a key typed text.
constexpr std::uint64_t comboModifiers = 0x1C0000;

std::string escapedTyping(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '\r' || c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

// An event of `type` with its time and application; the rest left empty.
TeachEvent eventOf(Type type, platform::TimePoint time, std::string appName,
                   std::optional<std::string> bundleIdentifier = std::nullopt) {
    TeachEvent event;
    event.timestamp = time;
    event.type = type;
    event.appName = std::move(appName);
    event.bundleIdentifier = std::move(bundleIdentifier);
    return event;
}

}  // namespace

TeachRecorder::TeachRecorder(Seams seams)
    : s_(std::move(seams)),
      ownBundleIdentifier_(s_.workspace.ownBundleIdentifier()),
      reader_(s_.lookup),
      lookups_(s_.workers) {}

TeachRecorder::~TeachRecorder() {
    stopListening();
}

void TeachRecorder::startRecording() {
    if (*isRecording || !s_.input.status().available) return;
    ++generation_;
    pending_.clear();
    events.set({});
    analysisState.set({});
    suggestion.set(std::nullopt);
    capturedNothing.set(false);
    keystrokeBuffer_.clear();
    keystrokeBufferApp_.clear();
    keystrokeBufferStart_.reset();
    lastScroll_.reset();
    inSecureRun_ = false;
    focusMayHaveMoved_ = true;
    focusSecure_ = true;
    if (!s_.input.start([this](const platform::GlobalInput& input) { hear(input); })) return;
    isRecording.set(true);
    observer_ = s_.workspace.addApplicationObserver(
        [this](const platform::ApplicationEvent& event) { activated(event); });
    const auto front = s_.workspace.frontmostApplication();
    if (!front || isOwn(front->bundleIdentifier)) return;
    lastAppName_ = front->localizedName;
    append(eventOf(Type::appSwitch, s_.clock.now(), front->localizedName.value_or("Unknown"),
                   front->bundleIdentifier));
}

void TeachRecorder::stopRecording() {
    stopListening();
    // Input that came before the stop is recorded, a click whose element is
    // still being looked up without its element.
    ++generation_;
    while (!pending_.empty()) {
        Step step = std::move(pending_.front());
        pending_.pop_front();
        handle(step);
    }
    flushTypedText();
    const bool wasRecording = *isRecording;
    if (wasRecording) isRecording.set(false);
    std::vector<TeachEvent> trimmed = *events;
    const auto before = trimmed.size();
    while (!trimmed.empty() && trimmed.back().type == Type::appSwitch &&
           (isOwn(trimmed.back().bundleIdentifier) ||
            platform::lowercased(trimmed.back().appName).find("qivra") != std::string::npos))
        trimmed.pop_back();
    if (trimmed.size() != before) events.set(std::move(trimmed));
    if (wasRecording) capturedNothing.set(events->empty());
}

void TeachRecorder::stopListening() {
    s_.input.stop();
    if (observer_) s_.workspace.removeApplicationObserver(*std::exchange(observer_, std::nullopt));
}

void TeachRecorder::clear() {
    capturedNothing.set(false);
    events.set({});
    analysisState.set({});
    suggestion.set(std::nullopt);
}

void TeachRecorder::hear(const platform::GlobalInput& input) {
    if (!*isRecording) return;
    Step step;
    step.input = input;
    enqueue(std::move(step));
}

void TeachRecorder::activated(const platform::ApplicationEvent& event) {
    if (!*isRecording || event.kind != platform::ApplicationEvent::Kind::Activated) return;
    Step step;
    step.kind = Step::Kind::activation;
    step.application = event.application;
    enqueue(std::move(step));
}

void TeachRecorder::enqueue(Step step) {
    step.time = s_.clock.now();
    step.monotonic = s_.monotonic.now();
    if (const auto front = s_.workspace.frontmostApplication()) {
        step.appName = front->localizedName.value_or("Unknown");
        step.bundleIdentifier = front->bundleIdentifier;
    } else {
        step.appName = "Unknown";
    }
    const auto& input = step.input;
    const bool isInput = step.kind == Step::Kind::input;
    const bool click = isInput && input.kind == Kind::buttonDown &&
                       input.button != platform::GlobalInput::Button::other;
    const bool typing = isInput && input.kind == Kind::keyDown && !(input.flags & comboModifiers);
    const bool readFocus = typing && focusMayHaveMoved_;
    step.sequence = ++sequence_;
    focusMayHaveMoved_ = typing ? input.characters.find_first_of("\t\r\n") != std::string::npos
                                : !isInput || input.kind != Kind::scroll;
    if (focusMayHaveMoved_) lastFocusMove_ = step.sequence;
    step.ready = !click && !readFocus;
    const platform::ScreenPoint point = input.position;
    pending_.push_back(std::move(step));
    if (click || readFocus) {
        Step* waiting = &pending_.back();
        lookups_.async([this, waiting, point, click, generation = generation_,
                        alive = std::weak_ptr<int>(alive_)] {
            std::optional<GlobalUIObservation> element;
            std::optional<bool> secure;
            if (click)
                element = reader_.observeElementAt(point);
            else
                secure = reader_.focusIsSecure();
            s_.main.post([this, waiting, generation, alive, element = std::move(element), secure] {
                if (!alive.lock() || generation != generation_) return;
                waiting->element = element;
                // The focus read after input that may have moved it tells
                // nothing of this key's: it counts as secure.
                if (secure) waiting->secureFocus = *secure || lastFocusMove_ > waiting->sequence;
                waiting->ready = true;
                drain();
            });
        });
    }
    drain();
}

void TeachRecorder::drain() {
    while (!pending_.empty() && pending_.front().ready) {
        Step step = std::move(pending_.front());
        pending_.pop_front();
        handle(step);
    }
}

void TeachRecorder::handle(Step& step) {
    const auto& input = step.input;
    const bool typing = input.kind == Kind::keyDown && !(input.flags & comboModifiers);
    if (step.kind == Step::Kind::input && typing)
        // A key whose focus read has not come (the recording stopped
        // meanwhile) counts as secure.
        focusSecure_ = step.ready ? step.secureFocus.value_or(focusSecure_) : true;
    // A key the locked session's prompt took is secure whatever it was.
    if (step.kind == Step::Kind::input && input.kind == Kind::keyDown && input.secure)
        return secureKey(step);
    if (step.kind == Step::Kind::input && typing && focusSecure_) return secureKey(step);
    inSecureRun_ = false;
    if (step.kind == Step::Kind::activation) return activation(step);
    switch (input.kind) {
        case Kind::buttonDown:
            if (input.button == platform::GlobalInput::Button::other) return;
            return click(step, input.button == platform::GlobalInput::Button::right);
        case Kind::keyDown:
            return key(step);
        case Kind::scroll:
            return scroll(step);
    }
}

void TeachRecorder::click(const Step& step, bool right) {
    flushTypedText();
    TeachEvent event = eventOf(right ? Type::rightClick : Type::click, step.time, step.appName,
                               step.bundleIdentifier);
    event.point = step.input.position;
    if (const auto& element = step.element) {
        event.windowTitle = element->windowTitle;
        event.elementRole = element->role;
        event.elementTitle = element->title;
        event.elementDescription = element->elementDescription;
        event.elementIdentifier = element->identifier;
        event.elementPath = element->path;
    }
    append(std::move(event));
}

void TeachRecorder::key(const Step& step) {
    const auto& input = step.input;
    if (input.flags & comboModifiers) {
        flushTypedText();
        TeachEvent event = eventOf(Type::keyCombo, step.time, step.appName, step.bundleIdentifier);
        event.keyString =
            input.charactersIgnoringModifiers.empty() ? "?" : input.charactersIgnoringModifiers;
        // As the keys are written on Linux: "Ctrl+Shift+" before the key.
        event.modifiers =
            KeyCodeMap::modifierNames(input.flags & (comboModifiers | ModifierFlag::shift)) + "+";
        return append(std::move(event));
    }
    if (input.characters.empty()) return;
    if (keystrokeBufferApp_ != step.appName) {
        flushTypedText();
        keystrokeBufferApp_ = step.appName;
    }
    if (keystrokeBuffer_.empty()) keystrokeBufferStart_ = step.time;
    keystrokeBuffer_ += input.characters;
}

void TeachRecorder::secureKey(const Step& step) {
    if (inSecureRun_) return;
    inSecureRun_ = true;
    flushTypedText();
    TeachEvent event = eventOf(Type::typedText, step.time, step.appName);
    event.keyString = secureText;
    append(std::move(event));
}

void TeachRecorder::scroll(const Step& step) {
    if (lastScroll_ && step.monotonic - *lastScroll_ < platform::seconds(scrollThrottleSeconds))
        return;
    lastScroll_ = step.monotonic;
    flushTypedText();
    append(eventOf(Type::scroll, step.time, step.appName, step.bundleIdentifier));
}

void TeachRecorder::activation(const Step& step) {
    flushTypedText();
    if (!step.application) return;
    const std::string name = step.application->localizedName.value_or("Unknown");
    if (lastAppName_ == name) return;
    lastAppName_ = name;
    if (isOwn(step.application->bundleIdentifier)) return;
    append(eventOf(Type::appSwitch, step.time, name, step.application->bundleIdentifier));
}

void TeachRecorder::flushTypedText() {
    if (keystrokeBuffer_.empty()) return;
    TeachEvent event = eventOf(Type::typedText, keystrokeBufferStart_.value_or(s_.clock.now()),
                               std::exchange(keystrokeBufferApp_, {}));
    event.keyString = escapedTyping(std::exchange(keystrokeBuffer_, {}));
    keystrokeBufferStart_.reset();
    append(std::move(event));
}

void TeachRecorder::append(TeachEvent event) {
    events.edit([&](std::vector<TeachEvent>& list) { list.push_back(std::move(event)); });
}

bool TeachRecorder::isOwn(const std::optional<std::string>& bundleIdentifier) const {
    return bundleIdentifier && bundleIdentifier == ownBundleIdentifier_;
}

std::string TeachRecorder::buildPrompt() const {
    return teachPrompt(*events, s_.dates);
}

void TeachRecorder::analyze() {
    if (analysisState->phase == TeachAnalysisState::Phase::analyzing) return;
    if (events->empty()) return analysisState.set(TeachAnalysisState::error(noEventsMessage));
    analysisState.set({TeachAnalysisState::Phase::analyzing, {}});
    s_.coachConfig([this, alive = std::weak_ptr<int>(alive_)](tovira::CoachConfig config) {
        if (alive.lock()) analyzeWith(config);
    });
}

void TeachRecorder::analyzeWith(const tovira::CoachConfig& config) {
    if (!hasUsableProvider(config))
        return analysisState.set(TeachAnalysisState::error(noProviderMessage));
    auto messages = tovira::CoachPromptBudget::budgetMessages(
        {tovira::LLMMessage{"user", buildPrompt()}}, config.provider);
    s_.model.completeAsync(
        s_.workers, s_.main, std::move(messages), config, teachModel(config),
        [this, alive = std::weak_ptr<int>(alive_)](std::string reply, std::exception_ptr error) {
            if (alive.lock()) finishAnalysis(std::move(reply), error);
        });
}

void TeachRecorder::finishAnalysis(std::string reply, std::exception_ptr error) {
    if (error)
        return analysisState.set(
            TeachAnalysisState::error(tovira::LLMClient::failureMessage(error)));
    auto parsed = parseSuggestion(reply);
    if (!parsed) return analysisState.set(TeachAnalysisState::error(unparsableMessage));
    suggestion.set(std::move(parsed));
    analysisState.set({TeachAnalysisState::Phase::complete, {}});
}

std::optional<std::string> TeachRecorder::createShortcut(DataStore& store) const {
    if (!*suggestion) return std::nullopt;
    // On a copy, which shares the records: a full counter throws before
    // `store` changed.
    DataStore edited = store;
    Shortcut shortcut;
    for (const auto& proposed : (*suggestion)->actions) {
        Action action;
        action.id = edited.nextAction();
        action.name = proposed.name;
        action.pluginClass = proposed.pluginType;
        action.data = proposed.data;
        shortcut.actions.push_back(ActionReference{.actionID = action.id, .isActive = true});
        edited.actions.push_back(std::move(action));
    }
    shortcut.id = edited.nextShortcut();
    shortcut.name = (*suggestion)->name;
    edited.shortcuts.push_back(std::move(shortcut));
    store = std::move(edited);
    return (*suggestion)->name;
}

}  // namespace qivra::editor
