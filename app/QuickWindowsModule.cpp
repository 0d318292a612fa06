// The Qt Quick windows' module (see QuickWindows.h).

#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <mutex>

#include "app/QuickWindows.h"
#include "editor/shell/EditorWindowHost.h"
#include "editor/shell/SymbolImageProvider.h"
#include "editor/speech/SpeechClipboardPanelManager.h"
#include "editor/speech/VoiceWakePanelManager.h"
#include "platform/qt/QtPanelHost.h"
#include "platform/qt/QuickFilePanels.h"
#include "platform/quick/OnDemandQmlEngine.h"

namespace {

using namespace qivra;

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
    });
}

class Windows final : public app::QuickWindows {
public:
    explicit Windows(const app::QuickWindowsContext& context)
        : qml_([](QQmlEngine& engine) {
              engine.addImageProvider(editor::SymbolImageProvider::providerId,
                                      new editor::SymbolImageProvider);
          }),
          clipboardPanel_(context.clipboard, qml_),
          voiceWakePanel_(context.speech, qml_,
                          [&speech = context.speech] { speech.stopVoiceWake(); }),
          editor_(qml_, &editorPanels_,
                  [this, makeEditor = context.makeEditor] { return makeEditor(editorPanels_); }) {
        editor_.onClosing = context.editorClosing;
    }

    void openEditor() override { editor_.open(); }
    void presentClipboardStaging(editor::ClipboardStaging staging) override {
        clipboardPanel_.present(staging.text, staging.targetName, staging.hasSnapshot,
                                std::move(staging.paste), std::move(staging.restore));
    }
    void showVoiceWakePanel(bool visible) override {
        visible ? voiceWakePanel_.show() : voiceWakePanel_.hide();
    }

private:
    // The QML engine of the editor and the speech panels: made when one of
    // them first shows, released once none holds it.
    platform::OnDemandQmlEngine qml_;
    editor::SpeechClipboardPanelManager clipboardPanel_;
    editor::VoiceWakePanelManager voiceWakePanel_;
    // The editor window's panels, shown by the window itself.
    platform::QuickFilePanels editorPanels_;
    editor::EditorWindowHost editor_;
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
