#include "platform/qt/QtClipboard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "platform/qt/QtEventLoop.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XclipOwner.h"
// Xlib last: its macros (None, Bool…) break other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace qivra::platform {
namespace {

// Owns the CLIPBOARD from an X connection of its own, as another program
// does, offering `types` (a MIME type each, with its bytes) and counting the
// requests for each target (TARGETS too) while it lives.
class ForeignClipboardOwner {
public:
    explicit ForeignClipboardOwner(std::map<std::string, std::string> types)
        : types_(std::move(types)), display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), window_,
                           CurrentTime);
        XFlush(display_);
        serving_ = std::jthread([this](std::stop_token stop) { serve(stop); });
    }
    ~ForeignClipboardOwner() {
        serving_ = {};  // asks the thread to stop and joins it
        if (display_) XCloseDisplay(display_);
    }
    int requests(const std::string& type) const {
        std::lock_guard lock(mutex_);
        const auto found = requests_.find(type);
        return found == requests_.end() ? 0 : found->second;
    }
    // From now on each content request is answered only once `release` ran.
    void holdAnswers() { held_ = true; }
    void release() { held_ = false; }

private:
    void serve(std::stop_token stop) {
        const Atom targets = XInternAtom(display_, "TARGETS", False);
        while (!stop.stop_requested()) {
            if (!XPending(display_)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type != SelectionRequest) continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection = {SelectionNotify,
                                0,
                                True,
                                display_,
                                request.requestor,
                                request.selection,
                                request.target,
                                request.property,
                                request.time};
            char* name = XGetAtomName(display_, request.target);
            const std::string type = name ? name : "";
            if (name) XFree(name);
            {
                std::lock_guard lock(mutex_);
                ++requests_[type];
            }
            if (request.target == targets) {
                std::vector<Atom> offered = {targets};
                for (const auto& [offeredType, _] : types_)
                    offered.push_back(XInternAtom(display_, offeredType.c_str(), False));
                XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<unsigned char*>(offered.data()),
                                static_cast<int>(offered.size()));
            } else if (const auto found = types_.find(type); found != types_.end()) {
                while (held_ && !stop.stop_requested())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(found->second.data()),
                                static_cast<int>(found->second.size()));
            } else {
                reply.xselection.property = 0;  // refused
            }
            XSendEvent(display_, request.requestor, False, 0, &reply);
            XFlush(display_);
        }
    }

    const std::map<std::string, std::string> types_;
    Display* display_;
    Window window_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, int> requests_;
    std::atomic<bool> held_ = false;
    std::jthread serving_;
};

class QtClipboardTest : public ::testing::Test {
protected:
    using App = testing::QtTestApp<QGuiApplication>;
    static void spinUntil(const std::function<bool()>& done) { App::spinUntil(done); }

    App app;
    QtEventLoop loop;
    QtClipboard clipboard{loop};
};

TEST_F(QtClipboardTest, ReadsWhatAnotherProgramOwnsAndWritesFromWorkers) {
    ASSERT_TRUE(clipboard.status().usable());
    const std::int64_t before = clipboard.changeCount();
    // xclip keeps serving the selection until it is ended.
    testing::TempFolder folder;
    std::ofstream(folder / "text") << "from xclip";
    const std::string path = (folder / "text").string();
    const char* args[] = {"xclip", "-selection", "clipboard", "-i", path.c_str(), nullptr};
    pid_t xclip = 0;
    ASSERT_EQ(posix_spawnp(&xclip, "xclip", nullptr, nullptr, const_cast<char**>(args), environ),
              0);
    std::optional<std::string> seen;
    spinUntil([&] {
        seen = clipboard.text();
        return seen == "from xclip";
    });
    // Another program's copy moves the change count, as our own writes do.
    spinUntil([&] { return clipboard.changeCount() != before; });
    kill(xclip, SIGTERM);
    waitpid(xclip, nullptr, 0);
    const std::int64_t afterCopy = clipboard.changeCount();
    clipboard.setText("ours");
    EXPECT_NE(clipboard.changeCount(), afterCopy);

    std::atomic<bool> done = false;
    loop.async([&] {
        clipboard.setText("from a worker");
        done = true;
    });
    spinUntil([&] { return done.load(); });
    EXPECT_EQ(clipboard.text(), "from a worker");
}

TEST_F(QtClipboardTest, SnapshotRestoresEveryType) {
    ASSERT_TRUE(clipboard.status().usable());
    const std::string png("\x89PNG\r\n\x1a\n\0\x01", 10);
    clipboard.restore({{"image/png", png}, {plainTextType, "caption"}});
    const auto saved = clipboard.snapshot();
    auto has = [&](const ClipboardContents& contents, const std::string& type) {
        for (const auto& [t, data] : contents)
            if (t == type) return std::optional(data);
        return std::optional<std::string>();
    };
    ASSERT_EQ(has(saved, "image/png"), png);

    clipboard.setText("pasted");
    EXPECT_FALSE(has(clipboard.snapshot(), "image/png"));
    // Our own text is read from our own data: no other program's fetch.
    const auto fetches = clipboard.fetchCount();
    EXPECT_EQ(clipboard.types(), std::vector<std::string>{plainTextType});
    EXPECT_EQ(clipboard.read(plainTextType), "pasted");
    EXPECT_EQ(clipboard.fetchCount(), fetches);
    clipboard.restore(saved);
    EXPECT_EQ(has(clipboard.snapshot(), "image/png"), png);
    EXPECT_EQ(clipboard.text(), "caption");

    clipboard.restore({});
    EXPECT_EQ(clipboard.text(), std::nullopt);
}

// Another program offers text and one picture in several encodings: the
// snapshot asks for its targets once, keeps the text and the PNG, and never
// asks for the other encodings (each a conversion of its own by the owner,
// megabytes for a screenshot).
TEST_F(QtClipboardTest, ASnapshotAsksForTheTargetsOnceAndReadsAPictureInOneTypeOnly) {
    ASSERT_TRUE(clipboard.status().usable());
    const std::string png("\x89PNG\r\n\x1a\n\0\x01", 10);
    const ForeignClipboardOwner owner({{"UTF8_STRING", "caption"},
                                       {"image/bmp", "BM-bytes"},
                                       {"image/png", png},
                                       {"image/jpeg", "JPEG-bytes"},
                                       {"text/html", "<b>caption</b>"}});
    spinUntil([&] { return !clipboard.types().empty(); });  // the owner holds the clipboard
    const int asked = owner.requests("TARGETS");
    ClipboardContents saved = clipboard.snapshot();
    EXPECT_EQ(owner.requests("TARGETS"), asked + 1);
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (ClipboardContents{{"image/png", png},
                                        {"text/html", "<b>caption</b>"},
                                        {plainTextType, "caption"}}));
    EXPECT_EQ(owner.requests("image/bmp"), 0);
    EXPECT_EQ(owner.requests("image/jpeg"), 0);
}

// A worker reads another program's picture of megabytes (a transfer in
// many chunks) whole, as the one type the picture is kept in.
TEST_F(QtClipboardTest, AWorkerReadsAnotherProgramsLargePictureWhole) {
    ASSERT_TRUE(clipboard.status().usable());
    testing::TempFolder folder;
    const std::string picture = testing::noisePng(1000);
    ASSERT_GT(picture.size(), 2'000'000u);
    const testing::XclipOwner owner(folder.path(), "image/png", picture);
    spinUntil([&] { return owner.serving(); });
    auto saved = std::async(std::launch::async, [&] { return clipboard.snapshot(); });
    spinUntil([&] { return saved.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    const ClipboardContents contents = saved.get();
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].first, "image/png");
    EXPECT_TRUE(contents[0].second == picture)
        << contents[0].second.size() << " bytes read of " << picture.size();
}

// Another program's answer is waited for on the reading worker: the main
// thread keeps running its loop meanwhile. (A transfer run there would hold
// it until the owner answered, and this owner answers only after the loop
// has seen its request.)
TEST_F(QtClipboardTest, AWorkerReadingLeavesTheMainThreadFree) {
    ASSERT_TRUE(clipboard.status().usable());
    ForeignClipboardOwner owner({{"image/png", "PNG-bytes"}});
    spinUntil([&] { return !clipboard.types().empty(); });
    owner.holdAnswers();
    auto read = std::async(std::launch::async, [&] { return clipboard.read("image/png"); });
    // The main thread's loop runs this check while the request waits.
    spinUntil([&] { return owner.requests("image/png") == 1; });
    owner.release();
    spinUntil([&] { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_EQ(read.get(), "PNG-bytes");
}

TEST_F(QtClipboardTest, OtherProgramsPasteExactlyTheTextSet) {
    ASSERT_TRUE(clipboard.status().usable());
    std::string large;  // more than one X request: served in INCR chunks
    while (large.size() < 300'000)
        large += "ligne \u2713 \U0001F44D\U0001F3FD " + std::to_string(large.size()) + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"h\u00E9llo \u2713", "h\u00E9llo \u2713"},
        {large, large},
        {"a\xFF"
         "b",
         "a\uFFFDb"},  // malformed input is read as Qt reads text
    };
    for (const auto& [text, pasted] : cases) {
        SCOPED_TRACE(pasted.substr(0, 20));
        clipboard.setText(text);
        const auto fetches = clipboard.fetchCount();
        EXPECT_EQ(clipboard.text(), pasted);
        EXPECT_EQ(clipboard.fetchCount(), fetches) << "our own read is no other program's fetch";
        // Served by this loop while xclip reads.
        auto output = std::async(std::launch::async, [] {
            return testing::commandOutput("xclip -selection clipboard -o -t UTF8_STRING");
        });
        spinUntil(
            [&] { return output.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        EXPECT_EQ(output.get(), pasted);
        EXPECT_NE(clipboard.fetchCount(), fetches);
    }
}

}  // namespace
}  // namespace qivra::platform
