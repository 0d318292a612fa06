#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/support/AtspiButtons.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/XTestKeys.h"

namespace qivra::testing {

// A program's controls, found by their accessible names and worked with
// XTEST clicks and keys only; each step waits for what the screen reader
// then reads. A failed step is a fatal test failure: call it inside
// ASSERT_NO_FATAL_FAILURE.
class NamedControls {
public:
    NamedControls(AtspiButtons& screenReader, XTestKeys& user, std::function<pid_t()> pid)
        : screenReader_(screenReader), user_(user), pid_(std::move(pid)) {}

    // Clicks the element named `name` once it shows and stays where it is
    // (a sheet grows into place).
    void click(const std::string& name, std::optional<AtspiRole> role = std::nullopt) {
        const auto point = screenReader_.settledCentreOf(pid_(), name, role);
        ASSERT_TRUE(point) << "no \"" << name << "\" settled on the accessibility bus";
        user_.click(point->x, point->y);
    }
    // Clicks the text field named `name`, waits for its focus, and types
    // `text` until the field reads `shown`.
    void typeInto(const std::string& name, const std::string& text, const std::string& shown) {
        click(name, ATSPI_ROLE_TEXT);
        ASSERT_TRUE(eventually(
            [&] {
                return screenReader_.hasState(pid_(), name, ATSPI_ROLE_TEXT, ATSPI_STATE_FOCUSED);
            },
            20))
            << "\"" << name << "\" took no focus";
        user_.type(text);
        EXPECT_TRUE(eventually([&] { return fieldText(name) == shown; }, 20)) << fieldText(name);
    }
    std::string fieldText(const std::string& name) {
        return screenReader_.textOf(pid_(), name, ATSPI_ROLE_TEXT).value_or("(no field)");
    }

private:
    AtspiButtons& screenReader_;
    XTestKeys& user_;
    std::function<pid_t()> pid_;
};

}  // namespace qivra::testing
