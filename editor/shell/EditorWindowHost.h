#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <functional>
#include <memory>

#include "platform/quick/OnDemandQmlEngine.h"

class QQmlEngine;

namespace qivra::editor {

class EditorViewModel;

// The one editor window of the application: made with a fresh view model on
// the first `open`, shown and raised on every later one. Closing the window
// drops it, its view model and its hold on the QML engine, so the next
// `open` starts from the initial state. Main thread only.
class EditorWindowHost final : public QObject {
    Q_OBJECT

public:
    using ViewModelFactory = std::function<std::unique_ptr<EditorViewModel>()>;

    // The engines of `qml` must know the image provider "symbol"
    // (SymbolImageProvider); `filePanels` is the backend the window shows
    // file panels for (a QuickFilePanels), or null.
    EditorWindowHost(platform::QmlEngineSource qml, QObject* filePanels,
                     ViewModelFactory makeViewModel, QObject* parent = nullptr);
    ~EditorWindowHost() override;

    // Called as the window closes, before it is dropped.
    std::function<void()> onClosing;
    // The AI Coach area's workspace model, made with each window and kept
    // as long as it; none: the area says it is not available.
    std::function<std::unique_ptr<QObject>()> makeCoachWorkspace;

    void open();
    // The window while it is open, else null.
    QQuickWindow* window() const { return window_; }
    EditorViewModel* viewModel() const { return viewModel_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drop();

    platform::QmlEngineSource qml_;
    QObject* filePanels_;
    ViewModelFactory makeViewModel_;
    // Held while the window exists.
    std::shared_ptr<QQmlEngine> engine_;
    std::unique_ptr<EditorViewModel> viewModel_;
    QPointer<QQuickWindow> window_;
};

}  // namespace qivra::editor
