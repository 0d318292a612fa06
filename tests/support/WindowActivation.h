#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"

namespace qivra::testing {

// Brings the first visible window that `xdotool search` finds with
// `search` (its arguments, such as "--pid 42") to the front, as a pager
// does, and waits until the window manager reports it active. A failure
// says what xdotool said.
inline ::testing::AssertionResult activateWindow(const std::string& search, int seconds = 20) {
    const auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    std::string window;
    if (!eventually(
            [&] {
                window =
                    firstLine(commandOutput("xdotool search --onlyvisible " + search + " 2>&1"));
                return !window.empty() &&
                       window.find_first_not_of("0123456789") == std::string::npos;
            },
            seconds))
        return ::testing::AssertionFailure()
               << "xdotool search --onlyvisible " << search << ": " << window;
    const std::string said =
        commandOutput("xdotool windowactivate " + window + " 2>&1 && echo activated");
    if (said.find("activated") == std::string::npos)
        return ::testing::AssertionFailure() << "xdotool windowactivate " << window << ": " << said;
    std::string active;
    if (!eventually(
            [&] {
                active = firstLine(commandOutput("xdotool getactivewindow 2>&1"));
                return active == window;
            },
            seconds))
        return ::testing::AssertionFailure()
               << "window " << window << " never became active (" << active << " is)";
    return ::testing::AssertionSuccess();
}

}  // namespace qivra::testing
