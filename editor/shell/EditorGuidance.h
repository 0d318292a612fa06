#pragma once

#include <string>

namespace qivra::editor {

// The coach's guidance inside the editor window (radar banners, the editor
// observation, coach lessons on the canvas, canvas actions). The window
// calls it at the moments its state changes. Main thread only.
class EditorGuidance {
public:
    virtual ~EditorGuidance() = default;
    virtual void refreshRadarNotice() = 0;
    virtual void publishEditorObservation() = 0;
    virtual void presentLatestCoachLesson() = 0;
    virtual void handleCanvasAction(const std::string& identifier) = 0;
};

// Stands in until the coach's guidance is part of the editor: no banner,
// nothing observed, no lesson.
class NoEditorGuidance final : public EditorGuidance {
public:
    void refreshRadarNotice() override {}
    void publishEditorObservation() override {}
    void presentLatestCoachLesson() override {}
    void handleCanvasAction(const std::string&) override {}
};

}  // namespace qivra::editor
