#pragma once

#include <string>

#include "coach/core/AICoach.h"
#include "editor/coach-views/CanvasManager.h"

namespace qivra::editor {

// The editor's handle on the process's one coach (made by the program, with
// the product's context, the "qivra" conversations and the look at the
// screen): every coach surface of the editor reaches the coach through it,
// so there is one conversation list, one thinking state and one error.
// It puts the poster of a lesson a local answer delivers on the canvas,
// without bringing the canvas forward.
//
// Made once by the program; `coach` and `canvas` outlive it. Main thread only.
class QivraCoachService {
public:
    QivraCoachService(tovira::AICoach& coach, CanvasManager& canvas);
    ~QivraCoachService();
    QivraCoachService(const QivraCoachService&) = delete;
    QivraCoachService& operator=(const QivraCoachService&) = delete;

    tovira::AICoach& coach() { return coach_; }
    // The coach's answer to `text`, as sendAndReturnReply gives it; nothing
    // of its own.
    void send(const std::string& text, tovira::AICoach::ReplyHandler done = {});

private:
    tovira::AICoach& coach_;
};

}  // namespace qivra::editor
