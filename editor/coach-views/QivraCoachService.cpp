#include "editor/coach-views/QivraCoachService.h"

namespace qivra::editor {

QivraCoachService::QivraCoachService(tovira::AICoach& coach, CanvasManager& canvas)
    : coach_(coach) {
    coach_.setOnLocalLessonDelivered([&canvas](const tovira::CoachLesson& lesson) {
        canvas.showLessonPosterOnCanvas(lesson, false);
    });
}

QivraCoachService::~QivraCoachService() {
    coach_.setOnLocalLessonDelivered({});
}

void QivraCoachService::send(const std::string& text, tovira::AICoach::ReplyHandler done) {
    coach_.sendAndReturnReply(text, std::move(done));
}

}  // namespace qivra::editor
