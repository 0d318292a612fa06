#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "coach/views/CoachWorkspaceModel.h"
#include "editor/coach-views/CanvasViewModel.h"
#include "editor/coach-views/QivraCoachService.h"
#include "editor/shell/Manual.h"
#include "editor/shell/SettingsWindowRouter.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// The AI Coach area: the embedded canvas beside the coach's workspace, and
// the prompts other parts of the editor post for the coach
// ("qvCoachPromptRequested" with the text under "prompt"), taken only while
// the area is on screen. It holds nothing of its own: the conversation is
// the coach's, the canvas the program's.
//
// Main thread only; everything in Services outlives it.
class AICoachViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(CanvasViewModel* canvas READ canvas CONSTANT)

public:
    struct Services {
        platform::NotificationCenter& notifications;
        // Hands a prompt to the coach (QivraCoachService::send).
        std::function<void(const std::string& text)> send;
        CanvasManager& canvas;
        // Where the canvas copies to; none: Copy does nothing.
        platform::Clipboard* clipboard = nullptr;
    };
    // What the workspace's buttons do, besides the coach's own work.
    struct WorkspaceServices {
        QivraCoachService& coach;
        CanvasManager& canvas;
        SettingsWindowRouter& router;
        // Open Guide opens the manual's coach chapter.
        const Manual& manual;
    };

    explicit AICoachViewModel(Services services, QObject* parent = nullptr);
    ~AICoachViewModel() override;

    CanvasViewModel* canvas() { return &canvas_; }

    // The area came on screen, or left it.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();

    // The workspace's callbacks: Open Settings shows the coach preferences,
    // Open Guide the online manual; a typed message goes to the coach; a
    // lesson's "AI Canvas" puts its poster on the canvas beside it, without
    // leaving the area.
    static tovira::CoachWorkspaceHost workspaceHost(tovira::CoachBranding branding,
                                                    WorkspaceServices services);

private:
    void promptRequested(const platform::UserInfo& info);

    Services services_;
    CanvasViewModel canvas_;
    platform::NotificationCenter::Registration prompts_;
};

}  // namespace qivra::editor
