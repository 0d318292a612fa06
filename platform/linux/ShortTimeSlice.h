#pragma once

#include <chrono>

namespace qivra::platform {

// Asks the kernel's fair scheduler to give the calling thread a short time
// slice, so that it runs soon after it wakes even while another thread holds
// its processor (Linux 6.12 and later; older kernels keep their default).
// The thread's policy and nice value stay as they are, and no privilege is
// needed. For threads that wake for a moment's work someone is waiting on.
// Clamped to what the kernel accepts, 100 µs to 100 ms. currentTimeSlice()
// tells whether the kernel took it.
void requestShortTimeSlice(std::chrono::microseconds slice);

// Gives the calling thread the kernel's default time slice again.
void restoreDefaultTimeSlice();

// The calling thread's time slice as the kernel reports it; zero where the
// kernel does not report one.
std::chrono::microseconds currentTimeSlice();

}  // namespace qivra::platform
