#pragma once

#include "platform/clipboard/Clipboard.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// The desktop clipboard through Qt (X11 CLIPBOARD selection or Wayland).
// Needs a QGuiApplication; every access runs on the main thread.
class QtClipboard final : public Clipboard {
public:
    explicit QtClipboard(MainQueue& queue) : queue_(queue) {}

    SeamStatus status() const override;
    std::optional<std::string> text() override;
    void setText(const std::string& text) override;

private:
    MainQueue& queue_;
};

}  // namespace qivra::platform
