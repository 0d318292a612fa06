#pragma once

#include <atomic>
#include <memory>

#include "platform/clipboard/Clipboard.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// The desktop clipboard through Qt (X11 CLIPBOARD selection or Wayland).
// Needs a QGuiApplication; every access runs on the main thread. A Linux
// clipboard holds one item, so a snapshot is every type of that one item
// (an image in one type: PNG when offered).
class QtClipboard final : public Clipboard {
public:
    explicit QtClipboard(MainQueue& queue) : queue_(queue) {}

    SeamStatus status() const override;
    std::optional<std::string> text() override;
    void setText(const std::string& text) override;
    ClipboardContents snapshot() override;
    void restore(const ClipboardContents& contents) override;
    // Counts QClipboard's changes of the CLIPBOARD selection, watched from
    // the first call on, and our own writes.
    std::int64_t changeCount() override;
    // Counts the reads of what setText put there: another application's
    // paste reaches it through this process's loop.
    std::optional<std::int64_t> fetchCount() override;

private:
    // Main thread: starts counting the clipboard's changes once.
    void watchChanges();

    MainQueue& queue_;
    // Shared with the signal's handler, which may outlive this object.
    std::shared_ptr<std::atomic<std::int64_t>> changes_ =
        std::make_shared<std::atomic<std::int64_t>>(0);
    std::shared_ptr<std::atomic<std::int64_t>> fetches_ =
        std::make_shared<std::atomic<std::int64_t>>(0);
    bool watching_ = false;  // main thread only
};

}  // namespace qivra::platform
