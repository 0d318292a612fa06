#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace qivra::platform {

// A backend made when it is first needed rather than at start, so a program
// that waits maps none of its libraries until then (qivra-pro loads such
// backends from modules of its own). `make` runs once, on the first thread
// that asks, while others asking wait; a `make` that throws is tried again
// by the next. Any thread.
template <typename Seam>
class OnDemand {
public:
    using Make = std::function<std::unique_ptr<Seam>()>;
    explicit OnDemand(Make make) : make_(std::move(make)) {}

    // The backend, made first if need be; throws what `make` threw.
    Seam& get() {
        if (Seam* made = ready_.load(std::memory_order_acquire)) return *made;
        std::lock_guard lock(making_);
        if (!made_) {
            made_ = make_();
            ready_.store(made_.get(), std::memory_order_release);
        }
        return *made_;
    }
    // The backend if it was made, else null: for calls that have nothing
    // to do on a backend never used.
    Seam* ifMade() const { return ready_.load(std::memory_order_acquire); }

private:
    Make make_;
    std::mutex making_;
    std::unique_ptr<Seam> made_;
    std::atomic<Seam*> ready_{nullptr};
};

}  // namespace qivra::platform
