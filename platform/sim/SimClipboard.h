#pragma once

#include <mutex>

#include "platform/clipboard/Clipboard.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// An in-memory clipboard. Like a real one it is written on the main thread
// (calls from workers hop there through `queue`), and like another
// program's content it is read on the caller's thread, which it records.
class SimClipboard final : public Clipboard {
public:
    // One `read`: the type asked for, and whether on the main thread.
    struct Read {
        std::string type;
        bool onMainThread;
        bool operator==(const Read&) const = default;
    };

    explicit SimClipboard(MainQueue& queue) : queue_(queue) {}

    SeamStatus status() const override { return {true, true, {}}; }
    std::optional<std::string> text() override;
    void setText(const std::string& text) override;
    std::vector<std::string> types() override;
    std::optional<std::string> read(const std::string& type) override;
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
    // Every `read` so far, oldest first.
    std::vector<Read> reads() const;

private:
    MainQueue& queue_;
    mutable std::mutex mutex_;
    ClipboardContents contents_;
    std::int64_t changeCount_ = 0;
    std::optional<std::int64_t> fetches_;
    std::vector<Read> reads_;
};

}  // namespace qivra::platform
