#pragma once

#include <mutex>

#include "platform/clipboard/Clipboard.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// An in-memory clipboard that, like a real one, is touched on the main thread
// only: calls from workers hop there through `queue`.
class SimClipboard final : public Clipboard {
public:
    explicit SimClipboard(MainQueue& queue) : queue_(queue) {}

    SeamStatus status() const override { return {true, true, {}}; }
    std::optional<std::string> text() override;
    void setText(const std::string& text) override;

    // Test drivers: change or read the content without a hop.
    void setContent(std::optional<std::string> text);
    std::optional<std::string> content() const;

private:
    MainQueue& queue_;
    mutable std::mutex mutex_;
    std::optional<std::string> text_;
};

}  // namespace qivra::platform
