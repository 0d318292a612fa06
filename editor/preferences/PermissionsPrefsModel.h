#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/diagnostics/SetupProbes.h"
#include "editor/shell/AlertModel.h"
#include "editor/speech/PermissionHelper.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The Permissions tab: what this desktop session lets Qivra Pro do, row by
// row, read by probes on workers. A probe that has not answered within
// `probeTimeout` counts as not granted for that reading, and is not asked
// again while it still runs. "Request Permissions" asks for what is missing,
// then reads again once a second until all is granted or `requestPasses`
// passes went by; it stops when the tab is hidden or the model is gone, and
// touches nothing after. Main thread only.
class PermissionsPrefsModel final : public QObject {
    Q_OBJECT
    // Each row as {title, description, granted, action, remedy}: `action` is
    // the row's button while not granted ("" for none), `remedy` a line
    // shown instead of a button ("" for none).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool allGranted READ allGranted NOTIFY changed)
    Q_PROPERTY(bool isRequesting READ isRequesting NOTIFY changed)
    // "Checking Permissions…" while requesting, else "Request Permissions".
    Q_PROPERTY(QString requestTitle READ requestTitle NOTIFY changed)

public:
    enum class Row { accessibility, screenCapture, microphone, speechRecognition, secretService };
    static constexpr std::size_t rowCount = 5;

    static constexpr platform::Duration probeTimeout = std::chrono::seconds(3);
    static constexpr platform::Duration requestInterval = std::chrono::seconds(1);
    static constexpr int requestPasses = 15;

    struct Dependencies {
        // Runs the probes on its workers, and times them.
        platform::EventLoop& loop;
        // By row; each runs on a worker.
        std::array<std::function<PermissionReading()>, rowCount> probes;
        // The observation centre's requests: they return at once.
        std::function<void()> requestScreenCapture;
        std::function<void()> requestAccessibility;
        // The speech manager's check of the microphone and the recognizer,
        // asking where the desktop asks; `done` on the main thread.
        std::function<void(std::function<void()> done)> ensureListeningPermissions;
        PermissionHelper& helper;
    };

    // `alerts` says which settings could not be opened.
    PermissionsPrefsModel(Dependencies dependencies, AlertModel& alerts, QObject* parent = nullptr);
    ~PermissionsPrefsModel() override;

    // The tab came on screen (reads every row) or went away (ends a request
    // sequence under way).
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // Reads every row again: when shown and when the application becomes
    // active.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void requestPermissions();
    // The button of a row not granted.
    Q_INVOKABLE void act(int row);
    Q_INVOKABLE void showProgramFile();
    Q_INVOKABLE void copyProgramPath();

    bool granted(Row row) const { return readings_[static_cast<std::size_t>(row)].granted; }
    bool allGranted() const;
    bool isRequesting() const { return requesting_; }
    QString requestTitle() const;
    QVariantList rows() const;
    // Readings finished (every row answered or timed out).
    int roundsCompleted() const { return roundsCompleted_; }

Q_SIGNALS:
    void changed();

private:
    using Then = std::function<void()>;
    // Reads every row; `then` runs once the readings of a round are in.
    void probe(Then then = {});
    void take(std::size_t row, PermissionReading reading);
    void finishRound();
    // A step of the request sequence `sequence` still under way.
    Then step(std::uint64_t sequence, std::function<void(PermissionsPrefsModel&)> body);
    void pass(std::uint64_t sequence, int number);
    void endSequence();

    Dependencies d_;
    AlertModel& alerts_;
    std::array<PermissionReading, rowCount> readings_{};
    // Rows whose probe is under way, whichever round started it.
    std::shared_ptr<std::array<bool, rowCount>> running_ =
        std::make_shared<std::array<bool, rowCount>>();
    std::uint64_t round_ = 0;
    std::array<bool, rowCount> answered_{};
    std::size_t unanswered_ = 0;
    std::optional<platform::TaskId> roundTimeout_;
    std::vector<Then> afterRound_;
    int roundsCompleted_ = 0;
    bool requesting_ = false;
    // Bumped when a sequence starts or ends, so the steps of an earlier one
    // do nothing.
    std::uint64_t sequence_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
