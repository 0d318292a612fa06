// A library FreedMemoryTest loads after the pages it keeps: read-only data
// of many pages, a table the loader relocates and a counter the process
// writes.

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::array<std::uint32_t, 64 * 1024> spread = [] {
    std::array<std::uint32_t, 64 * 1024> values{};
    std::uint32_t value = 1;
    for (auto& each : values) {
        value = value * 1664525u + 1013904223u;
        each = value;
    }
    return values;
}();

const char* const names[] = {"north", "east", "south", "west"};

int reads = 0;

}  // namespace

// Reads every page of the data; counts its calls.
extern "C" std::uint32_t qivraPagedSum() {
    ++reads;
    const std::uint32_t* values = spread.data();
    // Read from memory, not summed by the compiler.
    asm volatile("" : "+r"(values));
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < spread.size(); ++at)
        sum += values[at];
    return sum;
}

extern "C" const char* qivraPagedName(int index) {
    return names[index];
}

extern "C" int qivraPagedReads() {
    return reads;
}
