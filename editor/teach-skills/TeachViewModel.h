#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "editor/shell/AlertModel.h"
#include "editor/shell/SettingsWindowRouter.h"
#include "editor/teach-skills/TeachEventList.h"
#include "editor/teach-skills/TeachRecorder.h"
#include "engine/GlobalUIObservationCenter.h"
#include "engine/QVEngine.h"
#include "platform/notifications/NotificationCenter.h"

namespace qivra::editor {

// What teaching needs beyond the editor: the process's one recorder, and
// the observation centre that reads and asks for accessibility trust.
struct TeachServices {
    TeachRecorder& recorder;
    GlobalUIObservationCenter& observation;
};

// The Teach area: which section shows (idle, recording, recorded), its
// counts, the events, the analysis and the suggestion, and the actions of
// its buttons and menu. It reads the shared recorder and keeps nothing of
// its own but the trust it read when the idle section last showed. Main
// thread only.
class TeachViewModel final : public QObject {
    Q_OBJECT
    // "idle", "recording" or "recorded".
    Q_PROPERTY(QString section READ section NOTIFY changed)
    Q_PROPERTY(int eventCount READ eventCount NOTIFY changed)
    // "<n> events captured" and "Recording <n> events...".
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(TeachEventList* events READ events CONSTANT)
    Q_PROPERTY(bool trusted READ trusted NOTIFY changed)
    // Empty when this session can record; else why not.
    Q_PROPERTY(QString inputProblem READ inputProblem NOTIFY changed)
    // What a recording cannot hear in this session; "" when it hears all.
    Q_PROPERTY(QString inputLimitation READ inputLimitation NOTIFY changed)
    // Why the last recording ended with nothing; "" unless it did.
    Q_PROPERTY(QString nothingCaptured READ nothingCaptured NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)
    // "idle", "analyzing", "complete" or "error", and the error's message.
    Q_PROPERTY(QString analysisPhase READ analysisPhase NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool hasSuggestion READ hasSuggestion NOTIFY changed)
    Q_PROPERTY(QString suggestionName READ suggestionName NOTIFY changed)
    Q_PROPERTY(QString suggestionDescription READ suggestionDescription NOTIFY changed)
    Q_PROPERTY(bool hasTrigger READ hasTrigger NOTIFY changed)
    Q_PROPERTY(QString suggestionTrigger READ suggestionTrigger NOTIFY changed)
    // {number: "1.", name, pluginType, description} per proposed command.
    Q_PROPERTY(QVariantList suggestionActions READ suggestionActions NOTIFY changed)

public:
    static constexpr const char* howTeachWorksPrompt =
        "Explain how Teach by Demonstration works in Qivra. How do I record a task and turn it "
        "into a shortcut?";

    TeachViewModel(TeachServices services, std::shared_ptr<QVEngine> engine, AlertModel& alerts,
                   platform::NotificationCenter& notifications, SettingsWindowRouter& router,
                   platform::DateSettings dates = {}, QObject* parent = nullptr);
    ~TeachViewModel() override;

    QString section() const;
    int eventCount() const { return static_cast<int>(recorder_.events->size()); }
    QString countText() const;
    QString progressText() const;
    TeachEventList* events() { return &events_; }
    bool trusted() const { return trusted_; }
    QString inputProblem() const;
    QString inputLimitation() const { return QString::fromStdString(recorder_.inputLimitation()); }
    QString nothingCaptured() const;
    bool canStart() const { return trusted_ && inputProblem().isEmpty(); }
    QString analysisPhase() const;
    QString errorMessage() const;
    bool hasSuggestion() const { return recorder_.suggestion->has_value(); }
    QString suggestionName() const;
    QString suggestionDescription() const;
    bool hasTrigger() const;
    QString suggestionTrigger() const;
    QVariantList suggestionActions() const;

    // The idle section shows: trust is read again.
    Q_INVOKABLE void idleShown();
    Q_INVOKABLE void startRecording() { recorder_.startRecording(); }
    Q_INVOKABLE void stopRecording() { recorder_.stopRecording(); }
    Q_INVOKABLE void clear() { recorder_.clear(); }
    // Analyse, Retry and Re-analyze.
    Q_INVOKABLE void analyze() { recorder_.analyze(); }
    // Adds the suggestion to the engine's store in one edit, saves, and
    // shows "Shortcut Created"; a full counter shows why nothing was made.
    Q_INVOKABLE void createShortcut();
    Q_INVOKABLE void grantAccessibility();
    Q_INVOKABLE void askHowTeachWorks();
    Q_INVOKABLE void openCoachPreferences();

Q_SIGNALS:
    void changed();

private:
    void recorderChanged();

    TeachRecorder& recorder_;
    GlobalUIObservationCenter& observation_;
    std::shared_ptr<QVEngine> engine_;
    AlertModel& alerts_;
    platform::NotificationCenter& notifications_;
    SettingsWindowRouter& router_;
    TeachEventList events_;
    bool trusted_ = false;
    // Ends each subscription to the recorder's and the centre's values.
    std::vector<std::function<void()>> unsubscribe_;
    // Held weakly by answers that may come after the model is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
