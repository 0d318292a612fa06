#pragma once

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/AtspiButtons.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/XTestKeys.h"

namespace qivra::testing {

// A user of the application with `pid` who finds its controls as a screen
// reader names them and works them with XTEST only: clicks an element once
// it shows and stays where it is (a sheet grows into place), and types into
// a text field once it has the focus, until the field reads what it should.
class AccessibleUser {
public:
    AtspiButtons screenReader;
    XTestKeys keys;

    ::testing::AssertionResult click(pid_t pid, const std::string& name,
                                     std::optional<AtspiRole> role = std::nullopt,
                                     unsigned button = 1) {
        const auto point = screenReader.settledCentreOf(pid, name, role);
        if (!point)
            return ::testing::AssertionFailure()
                   << "no \"" << name << "\" settled on the accessibility bus";
        keys.click(point->x, point->y, button);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult typeInto(pid_t pid, const std::string& name, const std::string& text,
                                        const std::string& shown) {
        if (auto clicked = click(pid, name, ATSPI_ROLE_TEXT); !clicked) return clicked;
        if (!eventually(
                [&] {
                    return screenReader.hasState(pid, name, ATSPI_ROLE_TEXT, ATSPI_STATE_FOCUSED);
                },
                20))
            return ::testing::AssertionFailure() << "\"" << name << "\" took no focus";
        keys.type(text);
        if (!eventually([&] { return fieldText(pid, name) == shown; }, 20))
            return ::testing::AssertionFailure()
                   << "\"" << name << "\" reads \"" << fieldText(pid, name) << "\"";
        return ::testing::AssertionSuccess();
    }
    // Chooses `file` in the open file dialog titled `title`: a click on the
    // title gives the dialog the keys, Ctrl+L its path field, which goes to
    // the file's folder; then the file is clicked and opened.
    ::testing::AssertionResult chooseFile(pid_t pid, const std::string& title,
                                          const std::filesystem::path& file) {
        if (!eventually([&] { return screenReader.centreOf(pid, "Open").has_value(); }))
            return ::testing::AssertionFailure() << "no file dialog";
        if (auto clicked = click(pid, title, ATSPI_ROLE_LABEL); !clicked) return clicked;
        keys.chord({XK_Control_L, XK_l});
        keys.type(file.parent_path().string());
        keys.chord({XK_Return});
        const std::string folder = file.parent_path().filename().string();
        if (!eventually([&] {
                return screenReader.centreOf(pid, folder, ATSPI_ROLE_PUSH_BUTTON).has_value();
            }))
            return ::testing::AssertionFailure() << "the dialog did not open " << folder;
        if (auto clicked = click(pid, file.filename().string()); !clicked) return clicked;
        return click(pid, "Open", ATSPI_ROLE_PUSH_BUTTON);
    }
    std::string fieldText(pid_t pid, const std::string& name) {
        return screenReader.textOf(pid, name, ATSPI_ROLE_TEXT).value_or("(no field)");
    }
};

}  // namespace qivra::testing
