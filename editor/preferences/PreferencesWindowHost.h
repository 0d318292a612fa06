#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <functional>
#include <memory>

#include "platform/quick/OnDemandQmlEngine.h"

class QQmlEngine;

namespace qivra::editor {

class PreferencesViewModel;

// The one Preferences window of the application: made with a fresh view
// model on the first `open`, shown and raised on every later one (the
// stored route says which pane). Closing drops the window, its view model
// and its hold on the QML engine. Main thread only.
class PreferencesWindowHost final : public QObject {
    Q_OBJECT

public:
    using ViewModelFactory = std::function<std::unique_ptr<PreferencesViewModel>()>;

    // The engines of `qml` must know the image provider "symbol";
    // `filePanels` is the backend the window shows file panels for (a
    // QuickFilePanels), or null.
    PreferencesWindowHost(platform::QmlEngineSource qml, QObject* filePanels,
                          ViewModelFactory makeViewModel, QObject* parent = nullptr);
    ~PreferencesWindowHost() override;

    void open();
    // The window while it is open, else null.
    QQuickWindow* window() const { return window_; }
    PreferencesViewModel* viewModel() const { return viewModel_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drop();

    platform::QmlEngineSource qml_;
    QObject* filePanels_;
    ViewModelFactory makeViewModel_;
    std::shared_ptr<QQmlEngine> engine_;
    std::unique_ptr<PreferencesViewModel> viewModel_;
    QPointer<QQuickWindow> window_;
};

}  // namespace qivra::editor
