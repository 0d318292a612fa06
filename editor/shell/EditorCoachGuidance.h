#pragma once

#include <QObject>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "coach-agent/CoachRadar.h"
#include "coach-agent/EditorObservation.h"
#include "coach/core/AICoach.h"
#include "editor/coach-views/AICoachViewModel.h"
#include "editor/coach-views/CanvasManager.h"
#include "editor/coach-views/CanvasViewModel.h"
#include "editor/coach-views/RadarBannerModel.h"
#include "engine/QVEngine.h"
#include "platform/settings/UserDefaults.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

class EditorViewModel;

// What the coach's guidance in the editor uses of the program: the shared
// canvas, the observation the coach reads, the coach whose answers may
// become canvas posters (none: no lessons), the handle the AI Coach area
// sends through (none: the area takes no prompts) and the clipboard the
// canvas copies to (none: Copy does nothing).
struct CoachGuidanceServices {
    CanvasManager& canvas;
    EditorObservationCenter& observations;
    tovira::AICoach* coach = nullptr;
    QivraCoachService* service = nullptr;
    platform::Clipboard* clipboard = nullptr;
};

// The coach's guidance inside one editor window: which radar notice is
// active for the area shown (each shown once per window, never again once
// dismissed), the banner's three actions, the canvas's action buttons,
// coach answers put on the canvas, and the observation that tells the coach
// where the user is. Follows "qvShowGuideSignsInEditor" wherever it is
// written. Lives as long as its window's view model. Main thread only.
class EditorCoachGuidance final : public QObject {
    Q_OBJECT
    // The active notice {destination, title, message, prompt}, empty while
    // none is active or the guide signs are off.
    Q_PROPERTY(QVariantMap banner READ banner NOTIFY changed)
    Q_PROPERTY(CanvasManager* canvas READ canvas CONSTANT)
    // The canvas area's view.
    Q_PROPERTY(CanvasViewModel* canvasView READ canvasView CONSTANT)
    // The AI Coach area; none without the coach's handle.
    Q_PROPERTY(AICoachViewModel* coachPane READ coachPane CONSTANT)
    // The banners over the main list and the auxiliary area, and the compact
    // one of the speech header strip.
    Q_PROPERTY(RadarBannerModel* listBanner READ listBanner CONSTANT)
    Q_PROPERTY(RadarBannerModel* areaBanner READ areaBanner CONSTANT)
    Q_PROPERTY(RadarBannerModel* compactBanner READ compactBanner CONSTANT)

public:
    static constexpr const char* dismissedKey = "qvDismissedCoachRadarDestinations";

    EditorCoachGuidance(EditorViewModel& window, std::shared_ptr<QVEngine> engine,
                        platform::UserDefaults& defaults, platform::EventLoop& queue,
                        platform::NotificationCenter& notifications,
                        CoachGuidanceServices services);
    ~EditorCoachGuidance() override;

    // The window came on screen: the canvas's buttons come here.
    void appeared();

    const std::optional<CoachRadarNotice>& activeRadarNotice() const { return notice_; }
    // None in an area the radar does not know (Skills).
    std::optional<CoachRadarDestination> currentRadarDestination() const;
    std::string radarSignature() const;
    QVariantMap banner() const;
    CanvasManager* canvas() const { return &services_.canvas; }
    CanvasViewModel* canvasView() { return &canvasView_; }
    AICoachViewModel* coachPane() { return coachPane_.get(); }
    RadarBannerModel* listBanner() { return &listBanner_; }
    RadarBannerModel* areaBanner() { return &areaBanner_; }
    RadarBannerModel* compactBanner() { return &compactBanner_; }

    // Whether the notice changed (and `changed` was told).
    bool refreshRadarNotice();
    // The store or the engine changed: a refresh when the signature did.
    void radarInputsChanged();
    void publishEditorObservation();
    void presentLatestCoachLesson();
    void handleCanvasAction(const std::string& identifier);
    void openRadarDestination(CoachRadarDestination destination);

    // The banner's actions, on the notice it was built with.
    void showRadarPoster(const CoachRadarNotice& notice);
    void askCoachAboutRadarNotice(const CoachRadarNotice& notice);
    void dismissRadarDestination(CoachRadarDestination destination);
    // The same on the active notice; nothing while none is active.
    Q_INVOKABLE void showPoster();
    Q_INVOKABLE void askCoach();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    CoachRadarContext radarContext() const;
    std::set<std::string> dismissedNames() const;
    bool setNotice(std::optional<CoachRadarNotice> notice);
    void coachChanged();

    EditorViewModel& window_;
    std::shared_ptr<QVEngine> engine_;
    platform::UserDefaults& defaults_;
    platform::EventLoop& queue_;
    CoachGuidanceServices services_;
    int coachObserver_ = 0;
    CanvasViewModel canvasView_;
    std::unique_ptr<AICoachViewModel> coachPane_;
    RadarBannerModel listBanner_;
    RadarBannerModel areaBanner_;
    RadarBannerModel compactBanner_;

    std::optional<CoachRadarNotice> notice_;
    std::set<CoachRadarDestination> sessionDestinations_;
    std::optional<platform::Uuid> lastCanvasLessonMessageID_;
    std::string lastSignature_;
    // What the coach's conversation held when last looked at.
    std::size_t messageCount_ = 0;
    std::optional<platform::Uuid> latestAssistantMessageID_;
};

}  // namespace qivra::editor
