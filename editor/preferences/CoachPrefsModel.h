#pragma once

#include <QObject>
#include <filesystem>
#include <functional>

#include "coach-agent/CoachAgentTrace.h"
#include "coach-agent/CoachManualLibrary.h"
#include "coach/core/CoachSettingsStore.h"
#include "coach/views/CoachSettingsModel.h"
#include "editor/preferences/ReferenceManualsModel.h"
#include "editor/preferences/ZovEzivaPrefsModel.h"

namespace qivra::editor {

// The Preferences window's AI Coach pane: the coach's provider form over
// the process's settings store, the Zov Eziva groups and the reference
// manuals. Main thread only.
class CoachPrefsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tovira::CoachSettingsModel* settings READ settings CONSTANT)
    Q_PROPERTY(ZovEzivaPrefsModel* zovEziva READ zovEziva CONSTANT)
    Q_PROPERTY(ReferenceManualsModel* manuals READ manuals CONSTANT)

public:
    // What the program hands over; all outlive the model.
    struct Services {
        tovira::CoachSettingsStore& settings;
        // The platform's on-device model, for the settings form's panel.
        tovira::OnDeviceModelRuntime& onDevice;
        CoachManualLibrary& manuals;
        const CoachAgentTraceRecorder& trace;
        platform::Clipboard& clipboard;
        platform::NotificationCenter& notifications;
        // The window's panels.
        platform::FilePanels& panels;
        // Where "Add from Applications…" starts.
        std::filesystem::path applicationsFolder = "/usr/share/applications";
    };
    // The window's own parts.
    struct Window {
        platform::UserDefaults& defaults;
        AlertModel& alerts;
        std::function<void()> openPermissions;
    };

    CoachPrefsModel(const Services& services, Window window, QObject* parent = nullptr);

    tovira::CoachSettingsModel* settings() { return &settings_; }
    ZovEzivaPrefsModel* zovEziva() { return &zovEziva_; }
    ReferenceManualsModel* manuals() { return &manuals_; }

private:
    tovira::CoachSettingsModel settings_;
    ZovEzivaPrefsModel zovEziva_;
    ReferenceManualsModel manuals_;
};

}  // namespace qivra::editor
