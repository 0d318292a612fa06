#include "platform/linux/OwnKeyEvents.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

namespace qivra::platform::OwnKeyEvents {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto lifetime = std::chrono::seconds(2);

struct Note {
    unsigned char keycode;
    bool press;
    Clock::time_point expires;
};

// Far more than a tap leaves unclaimed in two seconds.
constexpr std::size_t maxNotes = 4096;

std::mutex mutex;
std::deque<Note> notes;

// Drops the notes past their time; with the lock held.
void prune(Clock::time_point now) {
    while (!notes.empty() && notes.front().expires < now)
        notes.pop_front();
}

}  // namespace

void expect(unsigned char keycode, bool press) {
    std::lock_guard lock(mutex);
    const auto now = Clock::now();
    prune(now);
    if (notes.size() >= maxNotes) notes.pop_front();
    notes.push_back({keycode, press, now + lifetime});
}

bool claim(unsigned char keycode, bool press) {
    std::lock_guard lock(mutex);
    prune(Clock::now());
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const Note& note) {
        return note.keycode == keycode && note.press == press;
    });
    if (found == notes.end()) return false;
    notes.erase(found);
    return true;
}

}  // namespace qivra::platform::OwnKeyEvents
