#pragma once

#include "platform/windows/AppWindows.h"

namespace qivra::platform {

// The application's Qt top-level widgets and QML windows (the editor).
// Raising goes through QWidget::activateWindow or QWindow::requestActivate,
// which on X11 send the window manager the _NET_ACTIVE_WINDOW request.
// Create it once the QApplication exists.
class QtAppWindows final : public AppWindows {
public:
    std::vector<Window> windows() const override;
    void orderOut(std::uint64_t id) override;
    void bringForward(std::uint64_t id) override;
    void activateApplication() override;
    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }

private:
    ActivationPolicy policy_ = ActivationPolicy::Accessory;
};

}  // namespace qivra::platform
