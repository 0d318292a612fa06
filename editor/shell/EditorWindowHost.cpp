#include "editor/shell/EditorWindowHost.h"

#include <QQmlContext>
#include <QQmlEngine>

#include "coach/views/CoachViews.h"
#include "editor/action-editors/BrowsePanels.h"
#include "editor/shell/EditorViewModel.h"

namespace qivra::editor {

EditorWindowHost::EditorWindowHost(platform::QmlEngineSource qml, QObject* filePanels,
                                   ViewModelFactory makeViewModel, QObject* parent)
    : QuickWindowHost(qml, filePanels,
                      {QUrl(QStringLiteral("qrc:/Qivra/Editor/EditorWindow.qml")),
                       QStringLiteral("editor"), "The editor window"},
                      parent),
      makeViewModel_(std::move(makeViewModel)) {}

EditorViewModel* EditorWindowHost::viewModel() const {
    return static_cast<EditorViewModel*>(viewModelObject());
}

std::unique_ptr<QObject> EditorWindowHost::makeViewModel() {
    return makeViewModel_();
}

QQmlContext* EditorWindowHost::makeContext(QQmlEngine& engine, QObject& viewModel) {
    auto& editor = static_cast<EditorViewModel&>(viewModel);
    // The command forms find their file chooser in the window's context.
    auto* context = new QQmlContext(engine.rootContext());
    context->setContextProperty("browserPanels",
                                new BrowsePanels(editor.filePanels(), editor.applicationsFolder(),
                                                 &editor.workspace(), context));
    // Marked controls inside sheets and forms tell the window what the
    // pointer is over.
    context->setContextProperty("pointerHelpEditor", &editor);
    // The coach area's workspace lives with the window's context.
    QObject* coachWorkspace = makeCoachWorkspace ? makeCoachWorkspace().release() : nullptr;
    if (coachWorkspace) coachWorkspace->setParent(context);
    context->setContextProperty("coachWorkspace", coachWorkspace);
    context->setContextProperty("coachWorkspaceView",
                                tovira::coachViewUrl(QStringLiteral("CoachWorkspaceView.qml")));
    return context;
}

void EditorWindowHost::aboutToMake(QObject& viewModel) {
    static_cast<EditorViewModel&>(viewModel).appeared();
}

}  // namespace qivra::editor
