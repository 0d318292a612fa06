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

std::mutex mutex;
std::deque<Note> notes;

}  // namespace

void expect(unsigned char keycode, bool press) {
    std::lock_guard lock(mutex);
    notes.push_back({keycode, press, Clock::now() + lifetime});
}

bool claim(unsigned char keycode, bool press) {
    std::lock_guard lock(mutex);
    const auto now = Clock::now();
    while (!notes.empty() && notes.front().expires < now)
        notes.pop_front();
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const Note& note) {
        return note.keycode == keycode && note.press == press;
    });
    if (found == notes.end()) return false;
    notes.erase(found);
    return true;
}

}  // namespace qivra::platform::OwnKeyEvents
