#pragma once

#include <atomic>
#include <memory>

#include "platform/clipboard/Clipboard.h"
#include "platform/linux/X11Selection.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// The desktop clipboard through Qt (X11 CLIPBOARD selection or Wayland).
// Needs a QGuiApplication. Writes and this process's own content are Qt's,
// on the main thread; on X11 another program's content is read on the
// calling thread over a connection of its own, so a large transfer never
// holds up the main thread (elsewhere Qt reads it, on the main thread).
class QtClipboard final : public Clipboard {
public:
    explicit QtClipboard(MainQueue& queue) : queue_(queue) {}
    ~QtClipboard() override;  // out of line: the X11 reader lives in a library only this links

    SeamStatus status() const override;
    std::optional<std::string> text() override;
    void setText(const std::string& text) override;
    // Another program's X11 targets as MIME types: its names of plain text
    // (UTF8_STRING, STRING, text/plain;charset=utf-8) are text/plain.
    std::vector<std::string> types() override;
    std::optional<std::string> read(const std::string& type) override;
    // Asks another program for its targets once and reads each restorable
    // type by that answer.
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
    // Runs `fn` on the main thread with the clipboard's data (null when it
    // is clear), when Qt serves the reads: this process owns the clipboard
    // or there is no X11 reader. Nothing when the reader serves them.
    template <class F>
    auto readThroughQt(F fn) -> std::optional<decltype(fn(nullptr))>;
    // Whether another program's content is read over the X11 reader.
    bool foreignOwner();
    // Reads `type` of another program's content over the X11 reader: plain
    // text as the first of its names that `offered` (the owner's targets)
    // holds.
    std::optional<std::string> readForeign(const std::string& type,
                                           const std::vector<std::string>& offered);

    MainQueue& queue_;
    // Shared with the signal's handler, which may outlive this object.
    std::shared_ptr<std::atomic<std::int64_t>> changes_ =
        std::make_shared<std::atomic<std::int64_t>>(0);
    std::shared_ptr<std::atomic<std::int64_t>> fetches_ =
        std::make_shared<std::atomic<std::int64_t>>(0);
    bool watching_ = false;  // main thread only
    // Opened on the main thread at the first read; a worker uses it after
    // its hop there.
    std::unique_ptr<X11Selection> selection_;
    bool selectionOpened_ = false;  // main thread only
};

}  // namespace qivra::platform
