#include "platform/Backend.h"

#include <gtest/gtest.h>

#include "tests/support/FakeEnvironment.h"

namespace qivra::platform {
namespace {

using testing::fakeEnvironment;

TEST(BackendTest, SelectionFollowsTheEnvironmentOverride) {
    EXPECT_EQ(selectedBackend(fakeEnvironment({})), Backend::Linux);
    EXPECT_EQ(selectedBackend(fakeEnvironment({{"QIVRA_PLATFORM", "sim"}})), Backend::Simulated);
    EXPECT_EQ(selectedBackend(fakeEnvironment({{"QIVRA_PLATFORM", "linux"}})), Backend::Linux);
}

TEST(BackendTest, UnknownNameIsAClearError) {
    try {
        selectedBackend(fakeEnvironment({{"QIVRA_PLATFORM", "macos"}}));
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "Unknown platform backend \"macos\" in QIVRA_PLATFORM; use \"sim\" or "
                     "\"linux\".");
    }
}

TEST(BackendTest, AvailableIsKeptApartFromAllowed) {
    SeamStatus notPermitted{true, false, "Grant access in the settings."};
    EXPECT_FALSE(notPermitted.usable());
    EXPECT_TRUE((SeamStatus{true, true, ""}).usable());
}

}  // namespace
}  // namespace qivra::platform
