#include "models/text/LocalizedContains.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedIcuLocale.h"

namespace qivra {
namespace {

using testing::ScopedIcuLocale;

TEST(LocalizedContainsTest, IgnoresCaseButNotAccents) {
    ScopedIcuLocale english("en_US");
    EXPECT_TRUE(localizedCaseInsensitiveContains("Open Editor", "EDITOR"));
    EXPECT_TRUE(localizedCaseInsensitiveContains("Open Editor", "n ed"));
    EXPECT_TRUE(localizedCaseInsensitiveContains("Caf\u00E9", "CAFE\u0301"));
    EXPECT_FALSE(localizedCaseInsensitiveContains("Cafe", "caf\u00E9"));
    EXPECT_FALSE(localizedCaseInsensitiveContains("Open Editor", "Editors"));
    EXPECT_FALSE(localizedCaseInsensitiveContains("Open Editor", ""));
    EXPECT_FALSE(localizedCaseInsensitiveContains("", "a"));
}

TEST(LocalizedContainsTest, FollowsTheLocale) {
    {
        ScopedIcuLocale turkish("tr_TR");
        // In Turkish the capital of i is İ; I belongs to dotless ı.
        EXPECT_FALSE(localizedCaseInsensitiveContains("Open Editor", "EDITOR"));
        EXPECT_TRUE(localizedCaseInsensitiveContains("Open Editor", "ED\u0130TOR"));
    }
    // The C locale states no preference: case is still ignored.
    ScopedIcuLocale posix("en_US_POSIX");
    EXPECT_TRUE(localizedCaseInsensitiveContains("Open Editor", "EDITOR"));
}

}  // namespace
}  // namespace qivra
