// Typing while a teach recording listens: 2,000 characters typed through
// XTEST into the test's text field with the desktop listener started
// (XInput 2.2 raw events, each key's focus and characters looked up)
// against nobody listening, in the same run: median of 5 rounds each.
// Goal: at most 1.2x. Runs under scripts/desktop-session.
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/linux/X11GlobalInputSource.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
// Xlib last: its macros (None, Bool…) break the headers above.
#include <X11/keysym.h>

#include "tests/support/XTestKeys.h"

namespace {

using namespace qivra;

constexpr std::size_t characters = 2000;
constexpr int rounds = 5;

// The listener on a thread of its own with Qt's loop, as the application's
// main thread runs it; counts the keys it heard.
class Listener {
public:
    Listener() {
        anchor_.moveToThread(&thread_);
        thread_.start();
        bool started = false;
        onThread([&] {
            source_ = std::make_unique<platform::X11GlobalInputSource>();
            started = source_->start([this](const platform::GlobalInput&) { ++heard_; });
        });
        if (!started) throw std::runtime_error("the listener did not start");
    }
    ~Listener() {
        onThread([this] { source_.reset(); });
        thread_.quit();
        thread_.wait();
    }
    int heard() const { return heard_; }

private:
    void onThread(const std::function<void()>& work) {
        QMetaObject::invokeMethod(&anchor_, work, Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    QObject anchor_;
    std::unique_ptr<platform::X11GlobalInputSource> source_;
    std::atomic<int> heard_ = 0;
};

// Seconds from the first key to the field holding all of `text`.
double typeOnce(testing::XTestKeys& user, const testing::FieldDesktop& desktop,
                const std::string& text) {
    user.chord({XK_Control_L, XK_a});
    user.chord({XK_BackSpace});
    if (!desktop.textOnce("", 5).empty()) throw std::runtime_error("the field does not clear");
    const auto start = std::chrono::steady_clock::now();
    user.type(text);
    if (desktop.textOnce(text, 120) != text) throw std::runtime_error("the field lost keys");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    testing::XTestKeys user;
    std::string text;
    while (text.size() < characters)
        text += "teach me ";
    text.resize(characters);

    std::vector<double> alone, recording;
    int heard = 0;
    for (int round = 0; round < rounds; ++round) {
        alone.push_back(typeOnce(user, desktop, text));
        Listener listener;
        recording.push_back(typeOnce(user, desktop, text));
        heard = listener.heard();
    }
    const double off = median(alone), on = median(recording);
    std::printf("typing %zu characters through XTEST into a text field (median of %d)\n",
                characters, rounds);
    std::printf("  nobody listening        %7.3f s\n", off);
    std::printf("  teach listener started  %7.3f s  (%.2fx, goal <= 1.2x; %d keys heard)\n", on,
                on / off, heard);
    return 0;
}
