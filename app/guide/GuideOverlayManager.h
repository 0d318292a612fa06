#pragma once

#include <functional>
#include <memory>

#include "app/guide/GuideObservationSource.h"
#include "app/guide/GuideOverlayWindow.h"
#include "app/guide/VerbalGuideNarrator.h"
#include "platform/screen/Screen.h"
#include "platform/settings/UserDefaults.h"

namespace qivra::app {

// The live guide overlay's switch and window: while on, the window follows
// the observation and the screens, and the observation polls. The switch
// persists in the user defaults. Main thread only.
class GuideOverlayManager {
public:
    struct Services {
        platform::UserDefaults& defaults;
        GuideObservationSource& observation;
        const platform::Screen& screens;
        // Makes the window at the first `show`.
        std::function<std::unique_ptr<GuideOverlayWindow>()> makeWindow;
    };

    // The switch as stored (off when absent); nothing is shown yet.
    explicit GuideOverlayManager(Services services);

    // The narrator follows the overlay; set once, before the first `show`.
    void setNarrator(VerbalGuideNarrator& narrator) { narrator_ = &narrator; }

    bool isEnabled() const { return enabled_; }
    // Stores the switch on, starts the observation, makes the window when
    // needed, lays it out and brings it up; starts the narrator when its
    // switch is on.
    void show();
    // Stores the switch off, takes the window down (kept), stops the
    // observation and the narrator.
    void hide();
    // The screens changed: a new canvas and layout while a window exists.
    void refreshLayout();
    // At the end: the window goes down, the switch stays.
    void orderOut();
    // Windows made so far (one at most).
    int windowsMade() const { return windowsMade_; }

private:
    Services s_;
    bool enabled_ = false;
    bool shown_ = false;
    std::unique_ptr<GuideOverlayWindow> window_;
    VerbalGuideNarrator* narrator_ = nullptr;
    int windowsMade_ = 0;
};

}  // namespace qivra::app
