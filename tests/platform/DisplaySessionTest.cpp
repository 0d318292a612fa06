#include "platform/system/DisplaySession.h"

#include <gtest/gtest.h>

namespace qivra::platform {
namespace {

TEST(DisplaySessionTest, AWaylandSessionIsNamedFromEitherVariable) {
    struct Case {
        std::optional<std::string> sessionType;
        std::optional<std::string> waylandDisplay;
        bool wayland;
    };
    for (const Case& c :
         {Case{"wayland", std::nullopt, true}, Case{std::nullopt, "wayland-0", true},
          Case{"x11", "wayland-0", true}, Case{"x11", std::nullopt, false},
          Case{"tty", std::nullopt, false}, Case{std::nullopt, std::nullopt, false}}) {
        const Environment environment = [&](std::string_view name) -> std::optional<std::string> {
            if (name == "XDG_SESSION_TYPE") return c.sessionType;
            if (name == "WAYLAND_DISPLAY") return c.waylandDisplay;
            return std::nullopt;
        };
        EXPECT_EQ(displaySessionLimit(environment),
                  c.wayland ? std::optional<std::string>(waylandLimitText) : std::nullopt)
            << c.sessionType.value_or("-") << " " << c.waylandDisplay.value_or("-");
    }
}

}  // namespace
}  // namespace qivra::platform
