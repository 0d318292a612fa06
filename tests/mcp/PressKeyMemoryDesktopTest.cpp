// An MCP server posts keys through XTEST with no event tap of its own to
// claim the notes of its posted keys: they must not pile up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QIVRA_ADDRESS_SANITIZER 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

#include "platform/linux/X11KeySynth.h"
#include "tests/mcp/MCPServerRig.h"

namespace qivra::mcp {
namespace {

// Sleeps nothing and keeps nothing: a hundred thousand calls' worth of
// waits, none of them needed against a bare X server.
struct NoSleeper final : platform::Sleeper {
    bool sleepFor(platform::Duration, std::stop_token) override { return true; }
};

// The memory this process holds, in bytes: its resident size, or under
// AddressSanitizer what is allocated and not yet freed, as the sanitizer keeps
// freed blocks in quarantine (hundreds of megabytes resident whatever the
// program keeps).
long heldBytes() {
#ifdef QIVRA_ADDRESS_SANITIZER
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
#endif
}

TEST(PressKeyMemoryDesktopTest, AHundredThousandPressesKeepResidentMemoryFlat) {
    platform::X11KeySynth keys(std::make_shared<platform::OwnKeyEvents>());
    ASSERT_TRUE(keys.status().usable()) << keys.status().message;
    NoSleeper noSleeps;
    testing::ServerRig rig;
    rig.seams.keys = &keys;
    rig.serverSleeper = &noSleeps;
    rig.writePolicy(
        R"({"globalLevel":"balanced","tools":{"press_key":"always"},"exemptAlwaysFromRateLimit":true})");
    const auto press = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const auto result = rig.call("press_key", {{"key", "f13"}});
            if (result.contains("isError")) return testing::ServerRig::textOf(result);
        }
        rig.audit.flush();
        return std::string();
    };

    ASSERT_EQ(press(5'000), "");  // warm-up: buffers, the audit file, the allocator's pools
    const long warm = heldBytes();
    ASSERT_EQ(press(95'000), "");
    const long grown = heldBytes() - warm;
    EXPECT_LE(grown, 1L << 20) << grown << " bytes more after 95,000 presses";
}

}  // namespace
}  // namespace qivra::mcp
