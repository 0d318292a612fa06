#pragma once

#include <string>

namespace qivra::platform {

// A passing message for the user: a title and a plain-text body.
struct DesktopNotice {
    std::string title;
    std::string body;

    bool operator==(const DesktopNotice&) const = default;
};

// Tells the user something without a dialog: the desktop's notification
// bubble, which waits for no answer and takes no focus. Main thread only.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const DesktopNotice& notice) = 0;
};

}  // namespace qivra::platform
