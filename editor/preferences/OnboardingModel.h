#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "engine/QVEngine.h"
#include "engine/sharing/LegacyMigrationDetail.h"
#include "platform/settings/UserDefaults.h"
#include "platform/system/LoginItems.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The first-run introduction, four pages: welcome (with what this launch
// imported of the earlier product's data), accessibility, the AI coach and
// start at login. It writes no setting of its own: "Get Started" only ends
// the presentation. The coach page keeps the coach's provider and model
// (the on-device model never runs on Linux) and stores the speech launch
// defaults where no value is stored yet. Main thread only.
class OnboardingModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY changed)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY changed)
    // "Step 1 of 4".
    Q_PROPERTY(QString stepText READ stepText NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    // "Next", or "Get Started" on the last page.
    Q_PROPERTY(QString forwardTitle READ forwardTitle NOTIFY changed)
    // Welcome: "" when nothing to say.
    Q_PROPERTY(QString importLine READ importLine CONSTANT)
    Q_PROPERTY(QString skippedButtonTitle READ skippedButtonTitle CONSTANT)
    Q_PROPERTY(bool showMigrationReport READ showMigrationReport NOTIFY changed)
    Q_PROPERTY(QVariantMap migrationReport READ migrationReport CONSTANT)
    // Accessibility: whether the accessibility bus answers (false until read).
    Q_PROPERTY(bool hasAccess READ hasAccess NOTIFY changed)
    // What "Turn On Accessibility" came to while access is still missing:
    // the reading under way, or what to do; empty before the button or once
    // access is there.
    Q_PROPERTY(QString accessResult READ accessResult NOTIFY changed)
    // Coach.
    Q_PROPERTY(QString coachProvidersNote READ coachProvidersNote CONSTANT)
    // What "Check Microphone & Speech Recognition" found; "" before it answered.
    Q_PROPERTY(QString speechCheckResult READ speechCheckResult NOTIFY changed)
    // Login.
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY changed)

public:
    static constexpr int stepCount = 4;
    // A bus that has not answered a reading within this counts as no access.
    static constexpr platform::Duration accessCheckTimeout = std::chrono::seconds(3);
    enum Step { welcome, accessibility, coach, login };

    struct Dependencies {
        // The trust check runs on its workers.
        platform::EventLoop& loop;
        platform::UserDefaults& defaults;
        platform::LoginItems& loginItems;
        // The store that takes `launchAtStartup`; none: only the entry changes.
        std::weak_ptr<QVEngine> engine;
        // Whether the accessibility bus answers: on a worker, one reading at
        // a time (a reading still under way answers the next ones).
        std::function<bool()> accessibilityTrusted;
        // Turns the accessibility bus on and opens its settings.
        std::function<void()> requestAccessibility;
        // The speech manager's request of the microphone and the recognizer;
        // the answer in words is handed to its argument on the main thread.
        std::function<void(std::function<void(std::string)>)> requestSpeechPermissions;
    };

    OnboardingModel(Dependencies dependencies, std::optional<LegacyMigrationDetail> migration,
                    QObject* parent = nullptr);
    ~OnboardingModel() override;

    bool isPresented() const { return presented_; }
    int currentStep() const { return step_; }
    QString stepText() const;
    bool canGoBack() const { return step_ > welcome; }
    QString forwardTitle() const;
    QString importLine() const;
    QString skippedButtonTitle() const;
    bool showMigrationReport() const { return showReport_; }
    QVariantMap migrationReport() const;
    bool hasAccess() const { return hasAccess_; }
    QString accessResult() const;
    // The providers as the coach settings list them.
    QString coachProvidersNote() const;
    QString speechCheckResult() const { return speechCheckResult_; }
    bool launchAtLogin() const { return launchAtLogin_; }
    void setLaunchAtLogin(bool launch);

    Q_INVOKABLE void back();
    Q_INVOKABLE void next();
    // "Get Started": ends the presentation, nothing else.
    Q_INVOKABLE void getStarted();
    // Return: the forward button's action.
    Q_INVOKABLE void advance();
    Q_INVOKABLE void viewSkippedItems();
    Q_INVOKABLE void closeMigrationReport();
    // Accessibility page: "Turn On Accessibility", "Check Again", and the
    // application becoming active while the page shows.
    Q_INVOKABLE void turnOnAccessibility();
    Q_INVOKABLE void checkAccessAgain();
    Q_INVOKABLE void applicationActivated();
    // Coach page: "Check Microphone & Speech Recognition".
    Q_INVOKABLE void checkSpeech();

Q_SIGNALS:
    void changed();
    // The presentation ended.
    void finished();

private:
    void show(int step);
    void readAccess();
    void takeAccess(bool access);
    void applyLaunchAtLogin(bool launch);

    Dependencies d_;
    std::optional<LegacyMigrationDetail> migration_;
    bool presented_ = true;
    int step_ = welcome;
    bool showReport_ = false;
    bool hasAccess_ = false;
    bool accessRequested_ = false;
    // Whether the accessibility probe runs; shared with its worker's answer.
    std::shared_ptr<bool> accessProbeRunning_ = std::make_shared<bool>(false);
    std::optional<platform::TaskId> accessTimeout_;
    bool launchAtLogin_ = true;
    QString speechCheckResult_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
