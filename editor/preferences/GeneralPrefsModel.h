#pragma once

#include <QString>

#include "editor/preferences/PrefsPaneModel.h"
#include "editor/shell/AlertModel.h"
#include "platform/settings/UserDefaults.h"
#include "platform/system/LoginItems.h"

namespace qivra::editor {

// The General pane: start at login (kept in step with the session's
// autostart), the editor at start, the editor's help popups, sounds, the
// activity log's report and how long it keeps entries. Updates and the
// Dock are not Linux's: the update switch only shows the stored value, and
// "qvKeepInDockAndAppSwitcher" is left as stored. Main thread only.
class GeneralPrefsModel final : public PrefsPaneModel {
    Q_OBJECT
    Q_PROPERTY(
        bool openEditorAtLaunch READ openEditorAtLaunch WRITE setOpenEditorAtLaunch NOTIFY changed)
    Q_PROPERTY(bool showGuideSigns READ showGuideSigns WRITE setShowGuideSigns NOTIFY changed)
    Q_PROPERTY(QString daysText READ daysText NOTIFY changed)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::UserDefaults& defaults;
        platform::LoginItems& loginItems;
        // The window's alerts.
        AlertModel& alerts;
    };

    GeneralPrefsModel(PreferencesBinding prefs, Dependencies dependencies,
                      QObject* parent = nullptr);

    // The page came on screen: the switch takes the session's state, with
    // nothing registered, removed or shown.
    Q_INVOKABLE void appeared();
    // The user turned "Launch Qivra at startup" on or off: stored, then
    // applied to the session; a refusal puts the switch back to what the
    // session has and says why.
    Q_INVOKABLE void setLaunchAtStartup(bool launch);
    // A whole number in the user's locale; other text, or a number past the
    // stored integer's range, writes nothing. A written number prunes the
    // activity log at once.
    Q_INVOKABLE void commitDays(const QString& text);

    bool openEditorAtLaunch() const;
    void setOpenEditorAtLaunch(bool open);
    bool showGuideSigns() const;
    void setShowGuideSigns(bool show);
    QString daysText() const;

private:
    void mirrorSession();

    Dependencies d_;
};

}  // namespace qivra::editor
