#pragma once

#include <utility>
#include <vector>

#include "platform/windows/ConflictWindow.h"

namespace qivra::platform {

// Records what the conflict window showed. A modal run returns at once, as
// if the user pressed the button; a non-modal window stays until dismissed.
class SimConflictWindow final : public ConflictWindow {
public:
    void runModal(const Content& content) override { modalRuns.push_back(content); }
    void show(const Content& content, std::function<void()> onDismiss) override {
        shown.push_back(content);
        visible_ = true;
        onDismiss_ = std::move(onDismiss);
    }
    bool isVisible() const override { return visible_; }
    void raise() override { ++raises; }
    void dismiss() override {
        if (!visible_) return;
        visible_ = false;
        if (auto done = std::exchange(onDismiss_, {})) done();
    }

    std::vector<Content> modalRuns;
    std::vector<Content> shown;
    int raises = 0;

private:
    bool visible_ = false;
    std::function<void()> onDismiss_;
};

}  // namespace qivra::platform
