#pragma once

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
};

// Shows modal alerts. Callable from any thread: a backend runs the alert on
// the main thread itself and the caller waits until the user answers. A
// backend also brings the application forward for the alert and back
// afterwards, as the desktop requires.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual SeamStatus status() const = 0;
    // The index of the button the user chose (0 for the first).
    virtual int runModal(const Alert& alert) = 0;
};

}  // namespace qivra::platform
