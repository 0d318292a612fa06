#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/quick/OnDemandQmlEngine.h"
#include "platform/screen/WindowPlace.h"

class QQmlContext;
class QQmlEngine;

namespace qivra::editor {

// The life of one application window over a view model: made with a fresh
// view model on the first `open`, shown and raised on every later one.
// Closing the window drops it, its view model and its hold on the QML
// engine, so the next `open` starts from the initial state. The window
// hosts derive from it and say how their view model is made. Main thread
// only.
class QuickWindowHost : public QObject {
    Q_OBJECT

public:
    struct Window {
        QUrl qml;
        // The name of the root's property that receives the view model.
        QString viewModelProperty;
        // Named in the failure when the window cannot be made.
        std::string what;
    };

    // The engines of `qml` must know the image provider "symbol";
    // `filePanels` is the backend the window shows file panels for (a
    // QuickFilePanels), or null.
    QuickWindowHost(platform::QmlEngineSource qml, QObject* filePanels, Window window,
                    QObject* parent = nullptr);
    ~QuickWindowHost() override;

    // Called as the window closes, before it is dropped.
    std::function<void()> onClosing;

    // Keeps the window's place in `defaults` under `name` (WindowPlaceStore):
    // saved as it closes, and given back, moved onto one of `screen`'s
    // displays, when it is next made. Without a saved place the window
    // manager places it.
    void keepPlace(platform::UserDefaults& defaults, const platform::Screen& screen,
                   std::string name);

    // Makes the window when none is open (throws std::runtime_error when it
    // cannot be made, keeping nothing of the attempt), then shows, raises
    // and activates it.
    void open();
    // The window while it is open, else null.
    QQuickWindow* window() const { return window_; }

protected:
    virtual std::unique_ptr<QObject> makeViewModel() = 0;
    // A context of the window's own under the engine's root context, for
    // what the window finds by name; none by default. The window takes it.
    virtual QQmlContext* makeContext(QQmlEngine& engine, QObject& viewModel);
    // Called with a fresh view model once the window's QML has loaded,
    // before the window is made from it: the state set up here is what the
    // window's first bindings read.
    virtual void aboutToMake(QObject& viewModel);
    QObject* viewModelObject() const { return viewModel_.get(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drop();
    void restorePlace();
    void savePlace();

    platform::QmlEngineSource qml_;
    QObject* filePanels_;
    Window shape_;
    // Held while the window exists.
    std::shared_ptr<QQmlEngine> engine_;
    std::unique_ptr<QObject> viewModel_;
    QPointer<QQuickWindow> window_;
    std::optional<platform::WindowPlaceStore> place_;
    const platform::Screen* screen_ = nullptr;
};

}  // namespace qivra::editor
