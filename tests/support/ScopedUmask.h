#pragma once

#include <sys/stat.h>

namespace qivra::testing {

// Sets the process umask for a test (tests run one per process) and puts the
// earlier one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

}  // namespace qivra::testing
