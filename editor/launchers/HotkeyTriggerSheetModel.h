#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "editor/launchers/HotkeyTriggerFormModel.h"
#include "editor/shell/Manual.h"
#include "engine/EditorDeepLink.h"
#include "engine/QVEngine.h"
#include "platform/notifications/NotificationCenter.h"

namespace qivra::editor {

// The sheet that adds a keyboard launcher to a shortcut: the hotkey form
// (first stroke, sequence, hold, release-only, auto-repeat) over the
// sheet's own values. "Add" builds the trigger, takes the store's next
// launcher identifier, links the launcher to the shortcut and saves at
// once; it cannot be pressed before keys are recorded. Cancel writes
// nothing. While the create-launch-shortcut guide builds this shortcut the
// sheet shows its step, route and recommended hotkey and spotlights the
// recorder until keys are recorded; it follows the guide on every update
// and never changes it. While the `hotkeyConflictAlert` preference is on, a
// recorded chord that already starts other shortcuts is named under the
// recorder ("Ctrl+Alt+H also starts “Say Hello”."). Main thread only.
class HotkeyTriggerSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(HotkeyTriggerFormModel* form READ form CONSTANT)
    Q_PROPERTY(HotkeyRecorderModel* recorder READ recorder CONSTANT)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(QString conflictText READ conflictText NOTIFY changed)
    // The guide card, while the guide builds this shortcut.
    Q_PROPERTY(bool guideVisible READ guideVisible NOTIFY changed)
    // GuideBadge's map of the step.
    Q_PROPERTY(QVariantMap guideBadge READ guideBadge NOTIFY changed)
    Q_PROPERTY(QString guideRouteTitle READ guideRouteTitle NOTIFY changed)
    Q_PROPERTY(QStringList guideRouteSegments READ guideRouteSegments NOTIFY changed)
    Q_PROPERTY(QString guideRoutePrompt READ guideRoutePrompt NOTIFY changed)
    Q_PROPERTY(QString guideHeadline READ guideHeadline NOTIFY changed)
    Q_PROPERTY(QString guideText READ guideText NOTIFY changed)
    // The recommendation block: empty while there is none.
    Q_PROPERTY(QString recommendedHotkey READ recommendedHotkey NOTIFY changed)
    Q_PROPERTY(bool recommendationUsable READ recommendationUsable NOTIFY changed)
    Q_PROPERTY(QString mnemonicHint READ mnemonicHintText NOTIFY changed)
    Q_PROPERTY(bool spotlight READ spotlight NOTIFY changed)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::RecorderKeys& recorderKeys;
        AlertModel& alerts;
        KeyCodeMap keys;
        EditorDeepLinkCenter& links;
        platform::NotificationCenter& notifications;
        // The help button opens its launchers chapter.
        const Manual& manual;
        // Closes the sheet.
        std::function<void()> dismiss;
    };

    HotkeyTriggerSheetModel(Dependencies dependencies, EntityID shortcutID,
                            QObject* parent = nullptr);

    HotkeyTriggerFormModel* form() { return &form_; }
    HotkeyRecorderModel* recorder() { return form_.recorder(); }
    const HotkeyFormValues& values() const { return values_; }
    bool addEnabled() const { return values_.hasFirstStroke(); }
    // The line under the recorder; empty when the chord is free.
    QString conflictText() const;

    bool guideVisible() const { return guideForShortcut().has_value(); }
    QVariantMap guideBadge() const;
    QString guideRouteTitle() const;
    QStringList guideRouteSegments() const;
    QString guideRoutePrompt() const;
    QString guideHeadline() const;
    QString guideText() const;
    QString recommendedHotkey() const;
    bool recommendationUsable() const;
    QString mnemonicHintText() const;
    bool spotlight() const { return guideVisible() && !values_.hasFirstStroke(); }

    // The recommended keys become the first stroke when they can be read;
    // nothing else changes.
    Q_INVOKABLE void applyRecommendation();
    Q_INVOKABLE void add();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openHelp();

Q_SIGNALS:
    void changed();

private:
    std::optional<EditorGuideState> guideForShortcut() const;
    std::optional<EditorGuideProgress> guideProgress() const;
    std::optional<std::string> shownHotkey() const;
    void update();

    std::shared_ptr<QVEngine> engine_;
    AlertModel& alerts_;
    KeyCodeMap keys_;
    EditorDeepLinkCenter& links_;
    const Manual& manual_;
    std::function<void()> dismiss_;
    EntityID shortcutID_;
    std::optional<EditorGuideState> guide_;
    HotkeyFormValues values_;
    HotkeyTriggerFormModel form_;
    platform::NotificationCenter::Registration guideObserver_;
};

}  // namespace qivra::editor
