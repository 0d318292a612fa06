#include "editor/shell/EditorWindowHost.h"

#include <QEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

#include "coach/views/CoachViews.h"
#include "editor/action-editors/BrowsePanels.h"
#include "editor/shell/EditorViewModel.h"
#include "editor/shell/QuickWindowMaking.h"

namespace qivra::editor {

EditorWindowHost::EditorWindowHost(platform::QmlEngineSource qml, QObject* filePanels,
                                   ViewModelFactory makeViewModel, QObject* parent)
    : QObject(parent),
      qml_(qml),
      filePanels_(filePanels),
      makeViewModel_(std::move(makeViewModel)) {}

EditorWindowHost::~EditorWindowHost() {
    delete window_.data();
}

void EditorWindowHost::open() {
    if (!window_) {
        viewModel_ = makeViewModel_();
        engine_ = qml_.acquire();
        // The command forms find their file chooser in the window's context.
        auto* context = new QQmlContext(engine_->rootContext());
        context->setContextProperty(
            "browserPanels",
            new BrowsePanels(viewModel_->filePanels(), viewModel_->applicationsFolder(), context));
        // Marked controls inside sheets and forms tell the window what the
        // pointer is over.
        context->setContextProperty("pointerHelpEditor", viewModel_.get());
        // The coach area's workspace lives with the window's context.
        QObject* coachWorkspace = makeCoachWorkspace ? makeCoachWorkspace().release() : nullptr;
        if (coachWorkspace) coachWorkspace->setParent(context);
        context->setContextProperty("coachWorkspace", coachWorkspace);
        context->setContextProperty("coachWorkspaceView",
                                    tovira::coachViewUrl(QStringLiteral("CoachWorkspaceView.qml")));
        try {
            window_ = makeQuickWindow(*engine_,
                                      QUrl(QStringLiteral("qrc:/Qivra/Editor/EditorWindow.qml")),
                                      {{"editor", QVariant::fromValue(viewModel_.get())},
                                       {"filePanels", QVariant::fromValue(filePanels_)}},
                                      context, "The editor window");
        } catch (...) {
            delete context;
            viewModel_.reset();
            engine_.reset();
            throw;
        }
        context->setParent(window_);  // goes with the window
        window_->installEventFilter(this);
        viewModel_->appeared();
    }
    window_->show();
    window_->raise();
    window_->requestActivate();
}

bool EditorWindowHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close) {
        if (onClosing) onClosing();
        // After the close has been handled: the window still runs it.
        QMetaObject::invokeMethod(this, &EditorWindowHost::drop, Qt::QueuedConnection);
    }
    return false;
}

void EditorWindowHost::drop() {
    if (window_) window_->deleteLater();
    window_ = nullptr;
    // The QML still holds the view model until the window is gone; the
    // engine goes after both.
    if (viewModel_) viewModel_.release()->deleteLater();
    engine_.reset();
}

}  // namespace qivra::editor
