#pragma once

#include <functional>
#include <string>

namespace qivra::platform {

// The window that says an earlier edition of the product still runs: a
// title, a message of plain text and one button (Return presses it). Main
// thread only.
class ConflictWindow {
public:
    struct Content {
        std::string title;
        std::string message;
        std::string button;
    };

    virtual ~ConflictWindow() = default;
    // Shows the window modally and returns once it is dismissed (its button,
    // Return, the close box, or `dismiss` from a timer meanwhile).
    virtual void runModal(const Content& content) = 0;
    // Shows the window without blocking; `onDismiss` runs once when it goes.
    virtual void show(const Content& content, std::function<void()> onDismiss) = 0;
    virtual bool isVisible() const = 0;
    // Brings the visible window to the front and gives it the keyboard.
    virtual void raise() = 0;
    // Dismisses the window as its button does; nothing when none shows.
    virtual void dismiss() = 0;
};

}  // namespace qivra::platform
