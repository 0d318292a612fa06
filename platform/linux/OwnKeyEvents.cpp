#include "platform/linux/OwnKeyEvents.h"

#include <algorithm>

namespace qivra::platform {

namespace {

constexpr auto noteLifetime = std::chrono::seconds(2);
// Far more than a tap leaves unclaimed in two seconds.
constexpr std::size_t maxNotes = 4096;

}  // namespace

void OwnKeyEvents::prune(Clock::time_point now) {
    while (!notes_.empty() && notes_.front().expires < now)
        notes_.pop_front();
}

void OwnKeyEvents::expect(unsigned char keycode, bool press) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    prune(now);
    if (notes_.size() >= maxNotes) notes_.pop_front();
    notes_.push_back({keycode, press, now + noteLifetime});
}

bool OwnKeyEvents::claim(unsigned char keycode, bool press) {
    std::lock_guard lock(mutex_);
    prune(Clock::now());
    const auto found = std::find_if(notes_.begin(), notes_.end(), [&](const Note& note) {
        return note.keycode == keycode && note.press == press;
    });
    if (found == notes_.end()) return false;
    notes_.erase(found);
    return true;
}

}  // namespace qivra::platform
