#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "app/guide/GuideOverlayWindow.h"
#include "editor/preferences/PreferencesViewModel.h"
#include "editor/shell/EditorViewModel.h"
#include "editor/speech/SpeechManager.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/palettes/PanelHost.h"
#include "platform/screen/Screen.h"
#include "platform/settings/UserDefaults.h"
#include "platform/workspace/ApplicationCatalog.h"

namespace qivra::app {

// The windows drawn with Qt Quick (the editor, the palettes, the speech
// panels) and the QML engine they share live in a module of their own,
// "qivra-pro-windows.so" beside the program, which the application loads
// when the first of them shows: a process waiting in the tray maps neither
// Qt Quick nor QML. The application keeps the view models' makings and the
// seams; the module only shows them.

// What the windows take from the application; it outlives them.
struct QuickWindowsContext {
    // The editor's view model, for a window whose open and save panels are
    // `filePanels`.
    std::function<std::unique_ptr<editor::EditorViewModel>(platform::FilePanels& filePanels)>
        makeEditor;
    // The editor window is closing.
    std::function<void()> editorClosing;
    platform::Clipboard& clipboard;
    editor::SpeechManager& speech;
    // The Preferences window's view model, for a window whose save panels
    // are `filePanels`.
    std::function<std::unique_ptr<editor::PreferencesViewModel>(platform::FilePanels& filePanels)>
        makePreferences;
    // The "Check for Updates..." item's view model, for the editor's menu.
    QObject* checkForUpdates = nullptr;
    // The editor's AI Coach area: a CoachWorkspaceModel over the product's
    // coach, made with each editor window.
    std::function<std::unique_ptr<QObject>()> makeCoachWorkspace = {};
    // The installed applications the editor's application pickers list.
    const platform::ApplicationCatalog* applications = nullptr;
    // Where the editor and the Preferences window keep their places, and
    // the displays those places are kept on; none: the window manager
    // places them each time.
    platform::UserDefaults* defaults = nullptr;
    const platform::Screen* screen = nullptr;
    // Hands back what the idle application does not need, once the last of
    // these windows and their QML engine are gone.
    std::function<void()> releaseIdleMemory = {};
};

// The windows, made once and kept until the application ends. Main thread.
class QuickWindows {
public:
    virtual ~QuickWindows() = default;
    // Makes the editor window on the first call, raises it on later ones.
    virtual void openEditor() = 0;
    // Makes the Preferences window on the first call, raises it on later ones.
    virtual void openPreferences() = 0;
    virtual void presentClipboardStaging(editor::ClipboardStaging staging) = 0;
    virtual void showVoiceWakePanel(bool visible) = 0;
    // The live guide overlay's window, its owner's to keep.
    virtual std::unique_ptr<GuideOverlayWindow> makeGuideOverlay() = 0;
};

// The module's entry points (extern "C", found with dlsym), each owned by
// the caller: the windows above, and the palettes' panel host.
using MakeQuickWindows = QuickWindows*(const QuickWindowsContext&);
using MakePanelHost = platform::PanelHost*();
inline constexpr const char* quickWindowsModule = "qivra-pro-windows.so";
inline constexpr const char* makeQuickWindowsSymbol = "qivraProMakeQuickWindows";
inline constexpr const char* makePanelHostSymbol = "qivraProMakePanelHost";

}  // namespace qivra::app
