#include "editor/coach-views/AICoachViewModel.h"

#include "editor/shell/EditorNotifications.h"
#include "editor/shell/Manual.h"
#include "platform/text/Trim.h"

namespace qivra::editor {

AICoachViewModel::AICoachViewModel(Services services, QObject* parent)
    : QObject(parent), services_(services), canvas_(services.canvas, true, services.clipboard) {}

AICoachViewModel::~AICoachViewModel() = default;

void AICoachViewModel::appeared() {
    prompts_ = services_.notifications.observe(
        EditorNotifications::coachPromptRequested,
        [this](const platform::UserInfo& info) { promptRequested(info); });
}

void AICoachViewModel::disappeared() {
    prompts_ = {};
}

void AICoachViewModel::promptRequested(const platform::UserInfo& info) {
    const auto prompt = platform::textValue(info, "prompt");
    // Blank prompts are dropped; the coach gets the text as it came.
    if (!prompt || platform::trimmedWhitespace(*prompt).empty()) return;
    services_.send(*prompt);
}

tovira::CoachWorkspaceHost AICoachViewModel::workspaceHost(tovira::CoachBranding branding,
                                                           WorkspaceServices services) {
    return {std::move(branding),
            [&router = services.router] { router.open(PreferencesTab::coach); },
            [&manual = services.manual] { manual.open(ManualSection::aiCoach); },
            [&coach = services.coach](const std::string& text) { coach.send(text); },
            [&canvas = services.canvas](const tovira::CoachLesson& lesson) {
                canvas.showLessonPosterOnCanvas(lesson, false);
            }};
}

}  // namespace qivra::editor
