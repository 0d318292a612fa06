// The Qt Quick windows' module (see QuickWindows.h).

#include <QGuiApplication>
#include <QPixmapCache>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThreadPool>
#include <algorithm>
#include <functional>
#include <mutex>

#include "app/QuickWindows.h"
#include "app/guide/window/QuickGuideOverlayWindow.h"
#include "editor/preferences/PreferencesWindowHost.h"
#include "editor/shell/EditorWindowHost.h"
#include "editor/speech/SpeechClipboardPanelManager.h"
#include "editor/speech/VoiceWakePanelManager.h"
#include "platform/qt/QtPanelHost.h"
#include "platform/qt/QuickFilePanels.h"
#include "platform/qt/SymbolImageProvider.h"
#include "platform/quick/ButtonPressAccessibility.h"
#include "platform/quick/MaskedFieldAccessibility.h"
#include "platform/quick/OnDemandQmlEngine.h"

namespace {

using namespace qivra;

// Once the last Qt Quick window is gone, what they leave goes back to the
// system until the next window needs it: the icons drawn for them and the
// threads Qt Quick pooled (nothing else uses Qt's shared pool), before the
// application hands back its idle memory (the freed heap, and the pages of
// Qt Quick, QML and the editor, which cannot be unloaded).
void releaseWhatQtQuickLeft(const std::function<void()>& releaseIdleMemory) {
    const auto windows = QGuiApplication::allWindows();
    if (std::any_of(windows.begin(), windows.end(),
                    [](QWindow* window) { return qobject_cast<QQuickWindow*>(window); })) {
        return;
    }
    QPixmapCache::clear();
    QThreadPool::globalInstance()->waitForDone(0);
    if (releaseIdleMemory) releaseIdleMemory();
}

// Before the first QML engine and window: their style and renderer.
void prepareQtQuick() {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        // Our windows are small 2D forms: Qt Quick's software renderer draws them
        // without a graphics context, whose driver (Mesa's LLVM, its rasteriser
        // threads) would stay in the tray process after the last window closed.
        // QT_QUICK_BACKEND still chooses another.
        if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        platform::installMaskedFieldAccessibility();
        platform::installButtonPressAccessibility();
    });
}

class Windows final : public app::QuickWindows {
public:
    explicit Windows(const app::QuickWindowsContext& context)
        : qml_(
              [updates = context.checkForUpdates](QQmlEngine& engine) {
                  engine.addImageProvider(platform::SymbolImageProvider::providerId,
                                          new platform::SymbolImageProvider);
                  // The editor's "Check for Updates..." follows it when set.
                  if (updates) engine.rootContext()->setContextProperty("checkForUpdates", updates);
              },
              [release = context.releaseIdleMemory] { releaseWhatQtQuickLeft(release); }),
          clipboardPanel_(context.clipboard, qml_),
          voiceWakePanel_(context.speech, qml_,
                          [&speech = context.speech] { speech.stopVoiceWake(); }),
          editorPanels_(context.applications),
          editor_(qml_, &editorPanels_,
                  [this, makeEditor = context.makeEditor] { return makeEditor(editorPanels_); }),
          preferences_(qml_, &preferencesPanels_,
                       [this, makePreferences = context.makePreferences] {
                           return makePreferences(preferencesPanels_);
                       }) {
        editor_.onClosing = context.editorClosing;
        editor_.makeCoachWorkspace = context.makeCoachWorkspace;
        if (context.defaults && context.screen) {
            editor_.keepPlace(*context.defaults, *context.screen, "Editor");
            preferences_.keepPlace(*context.defaults, *context.screen, "Preferences");
        }
    }

    void openEditor() override { editor_.open(); }
    void openPreferences() override { preferences_.open(); }
    void presentClipboardStaging(editor::ClipboardStaging staging) override {
        clipboardPanel_.present(staging.text, staging.targetName, staging.hasSnapshot,
                                std::move(staging.paste), std::move(staging.restore));
    }
    void showVoiceWakePanel(bool visible) override {
        visible ? voiceWakePanel_.show() : voiceWakePanel_.hide();
    }
    std::unique_ptr<app::GuideOverlayWindow> makeGuideOverlay() override {
        return std::make_unique<app::QuickGuideOverlayWindow>(qml_);
    }

private:
    // The QML engine of the editor and the speech panels: made when one of
    // them first shows, released once none holds it.
    platform::OnDemandQmlEngine qml_;
    editor::SpeechClipboardPanelManager clipboardPanel_;
    editor::VoiceWakePanelManager voiceWakePanel_;
    // The editor's and the Preferences window's panels, each shown by its
    // window.
    platform::QuickFilePanels editorPanels_;
    editor::EditorWindowHost editor_;
    platform::QuickFilePanels preferencesPanels_;
    editor::PreferencesWindowHost preferences_;
};

}  // namespace

extern "C" app::QuickWindows* qivraProMakeQuickWindows(const app::QuickWindowsContext& context) {
    prepareQtQuick();
    return new Windows(context);
}

extern "C" platform::PanelHost* qivraProMakePanelHost() {
    prepareQtQuick();
    return new platform::QtPanelHost;
}
