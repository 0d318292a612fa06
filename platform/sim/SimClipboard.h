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
    ClipboardContents snapshot() override;
    void restore(const ClipboardContents& contents) override;
    std::int64_t changeCount() override;
    // Nothing until `countFetches`, then how often `fetch` ran.
    std::optional<std::int64_t> fetchCount() override;

    // Test drivers: change or read the content without a hop. The text is
    // the plain-text type; setting it replaces every other type. Each
    // change moves the change count, as another application's copy would.
    void setContent(std::optional<std::string> text);
    std::optional<std::string> content() const;
    void setContents(ClipboardContents contents);
    ClipboardContents contents() const;
    // A paste target: from `countFetches` on, the clipboard tells how often
    // `fetch` read its text.
    void countFetches();
    std::optional<std::string> fetch();

private:
    MainQueue& queue_;
    mutable std::mutex mutex_;
    ClipboardContents contents_;
    std::int64_t changeCount_ = 0;
    std::optional<std::int64_t> fetches_;
};

}  // namespace qivra::platform
