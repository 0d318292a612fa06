#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;  // Xlib's Display, kept out of this header: its macros break others

namespace qivra::platform {

class X11Connection;

// Reads the CLIPBOARD selection another program owns over an X connection
// of its own, with an invisible window of its own, so the transfer runs on
// the calling thread and never on the loop of the main thread: one target
// at a time, a large one in chunks (the INCR protocol). Callable from any
// thread; one transfer at a time.
class X11Selection {
public:
    // How long the owner may take over each step of a transfer (its answer,
    // each chunk of a large one) before the read is given up.
    static constexpr std::chrono::milliseconds stepTimeout{3000};
    // The most a read takes in: an owner that sends more is not read.
    static constexpr std::size_t largestContent = std::size_t{256} << 20;

    // A connection to the display `like` is connected to; nullptr when it
    // cannot be opened.
    static std::unique_ptr<X11Selection> open(_XDisplay* like);
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    // The targets (atom names) the owner offers, in its order; empty when
    // nobody owns the selection or the owner does not answer.
    std::vector<std::string> targets();
    // The owner's bytes of `target`; nullopt when nobody owns the selection,
    // the owner refuses it, stalls or sends too much.
    std::optional<std::string> read(const std::string& target);

private:
    explicit X11Selection(std::string display);
    // Opens the connection and the window when none is held or the held
    // connection broke; answers whether they are usable now.
    bool ready();
    // The owner's answer for `target`: its type and bytes (32-bit items as
    // 4 bytes each); nullopt as `read` says.
    std::optional<std::pair<unsigned long, std::string>> transfer(unsigned long target);

    const std::string display_;
    std::mutex mutex_;
    std::unique_ptr<X11Connection> connection_;
    unsigned long window_ = 0;
    unsigned long clipboard_ = 0, property_ = 0, incr_ = 0, targets_ = 0;
};

}  // namespace qivra::platform
