#include "editor/teach-skills/TeachViewModel.h"

#include "editor/shell/EditorNotifications.h"
#include "editor/shell/StoreEditing.h"

namespace qivra::editor {

namespace {

using Phase = TeachAnalysisState::Phase;

// Tells `then` of every value `published` takes; the returned call ends it.
template <class T>
std::function<void()> follow(Published<T>& published, std::function<void()> then) {
    const auto id = published.stream().subscribe([then = std::move(then)](const T&) { then(); });
    return [&published, id] { published.stream().unsubscribe(id); };
}

}  // namespace

TeachViewModel::TeachViewModel(TeachServices services, std::shared_ptr<QVEngine> engine,
                               AlertModel& alerts, platform::NotificationCenter& notifications,
                               SettingsWindowRouter& router, platform::DateSettings dates,
                               QObject* parent)
    : QObject(parent),
      recorder_(services.recorder),
      observation_(services.observation),
      engine_(std::move(engine)),
      alerts_(alerts),
      notifications_(notifications),
      router_(router),
      events_(std::move(dates)) {
    const auto refresh = [this] { recorderChanged(); };
    unsubscribe_.push_back(follow(recorder_.isRecording, refresh));
    unsubscribe_.push_back(follow(recorder_.events, refresh));
    unsubscribe_.push_back(follow(recorder_.analysisState, refresh));
    unsubscribe_.push_back(follow(recorder_.suggestion, refresh));
    unsubscribe_.push_back(follow(recorder_.capturedNothing, refresh));
    unsubscribe_.push_back(follow(observation_.accessibilityGranted, [this] {
        trusted_ = *observation_.accessibilityGranted;
        Q_EMIT changed();
    }));
    trusted_ = *observation_.accessibilityGranted;
    events_.show(*recorder_.events);
}

TeachViewModel::~TeachViewModel() {
    for (const auto& end : unsubscribe_)
        end();
}

void TeachViewModel::recorderChanged() {
    events_.show(*recorder_.events);
    Q_EMIT changed();
}

QString TeachViewModel::section() const {
    if (*recorder_.isRecording) return QStringLiteral("recording");
    return recorder_.events->empty() ? QStringLiteral("idle") : QStringLiteral("recorded");
}

QString TeachViewModel::countText() const {
    return tr("%1 events captured").arg(eventCount());
}

QString TeachViewModel::progressText() const {
    return tr("Recording %1 events...").arg(eventCount());
}

QString TeachViewModel::inputProblem() const {
    const auto status = recorder_.inputStatus();
    return status.available ? QString() : QString::fromStdString(status.message);
}

QString TeachViewModel::nothingCaptured() const {
    if (!*recorder_.capturedNothing) return {};
    const QString why = inputLimitation();
    return tr("Nothing was recorded: no click, key or scroll reached another application.") + " " +
           (why.isEmpty() ? tr("Start again, switch to the application and do the task there, "
                               "then come back and stop.")
                          : why);
}

QString TeachViewModel::analysisPhase() const {
    switch (recorder_.analysisState->phase) {
        case Phase::idle:
            return QStringLiteral("idle");
        case Phase::analyzing:
            return QStringLiteral("analyzing");
        case Phase::complete:
            return QStringLiteral("complete");
        case Phase::error:
            return QStringLiteral("error");
    }
    return {};
}

QString TeachViewModel::errorMessage() const {
    return QString::fromStdString(recorder_.analysisState->message);
}

QString TeachViewModel::suggestionName() const {
    return hasSuggestion() ? QString::fromStdString((*recorder_.suggestion)->name) : QString();
}

QString TeachViewModel::suggestionDescription() const {
    return hasSuggestion() ? QString::fromStdString((*recorder_.suggestion)->description)
                           : QString();
}

bool TeachViewModel::hasTrigger() const {
    return hasSuggestion() && (*recorder_.suggestion)->suggestedTriggerDescription.has_value();
}

QString TeachViewModel::suggestionTrigger() const {
    return hasTrigger()
               ? QString::fromStdString(*(*recorder_.suggestion)->suggestedTriggerDescription)
               : QString();
}

QVariantList TeachViewModel::suggestionActions() const {
    QVariantList rows;
    if (!hasSuggestion()) return rows;
    int number = 0;
    for (const auto& action : (*recorder_.suggestion)->actions)
        rows.push_back(QVariantMap{{"number", tr("%1.").arg(++number)},
                                   {"name", QString::fromStdString(action.name)},
                                   {"pluginType", QString::fromStdString(action.pluginType)},
                                   {"description", QString::fromStdString(action.description)}});
    return rows;
}

void TeachViewModel::idleShown() {
    observation_.refresh();
}

void TeachViewModel::createShortcut() {
    if (!hasSuggestion()) return;
    std::optional<std::string> name;
    if (!editHandingOutIdentifiers(
            *engine_, alerts_, [&](DataStore& store) { name = recorder_.createShortcut(store); }))
        return;
    if (!name) return;
    // Said once the file holds it; a failed save is told by the engine and retried.
    engine_->saveReportingFailureThen(
        [this, alive = std::weak_ptr<bool>(alive_), name = *name](bool saved) {
            if (!alive.lock() || !saved) return;
            platform::Alert alert;
            alert.title = "Shortcut Created";
            alert.text = "\"" + name + "\" has been added. Use Save & Activate to make it live.";
            alert.buttons = {"Open Shortcuts", "OK"};
            alert.cancelButton = 1;
            alerts_.show(std::move(alert), [this, alive](int button) {
                if (button == 0 && alive.lock())
                    notifications_.post(EditorNotifications::saveAndActivateRequested);
            });
        });
}

void TeachViewModel::grantAccessibility() {
    observation_.requestAccessibilityPermission();
}

void TeachViewModel::askHowTeachWorks() {
    notifications_.post(EditorNotifications::coachPromptRequested,
                        {{"prompt", howTeachWorksPrompt}});
}

void TeachViewModel::openCoachPreferences() {
    router_.open(PreferencesTab::coach);
}

}  // namespace qivra::editor
