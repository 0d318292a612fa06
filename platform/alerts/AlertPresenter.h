#pragma once

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace qivra::platform {

enum class AlertStyle { Informational, Warning, Critical };

// A modal alert: title (the message text), informative text and buttons,
// first button first. Texts are plain text, never markup.
struct Alert {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    AlertStyle style = AlertStyle::Informational;
    // The button Return presses.
    int defaultButton = 0;
    // The answer when the alert is closed without a button: Escape, the
    // window's close button, or a stop. A question whose first button
    // grants something names a refusing button here.
    int cancelButton = 0;
    // Text shown whole below `text`, line for line in a scrollable
    // monospace area; none when empty.
    std::string details = {};
    // For how long after it is shown the alert takes no keys and its
    // buttons no clicks, so that input already on its way (an agent's
    // synthetic keys) cannot answer it.
    std::chrono::milliseconds inputGuard = {};
};

// Shows modal alerts. Callable from any thread: a backend runs the alert on
// the main thread itself and the caller waits until the user answers. A
// backend also brings the application forward for the alert and back
// afterwards, as the desktop requires.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual SeamStatus status() const = 0;
    // The index of the button the user chose (0 for the first). A stop
    // request closes the alert as if escaped: the answer is `cancelButton`.
    virtual int runModal(const Alert& alert, std::stop_token stop) = 0;
    int runModal(const Alert& alert) { return runModal(alert, {}); }
};

}  // namespace qivra::platform
