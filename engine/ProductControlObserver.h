#pragma once

#include <functional>

#include "platform/notifications/NotificationCenter.h"

namespace qivra {

// The application's receiver of the product command plugin's requests, until
// the application shell has its own: window requests go to the callbacks the
// application gives, every other request to the shared engine's product
// control. Runs where the plugin posts, on the main thread.
class ProductControlObserver {
public:
    static constexpr const char* openEditorRequested = "qvOpenEditorRequested";

    struct WindowRequests {
        std::function<void()> showEditor;
        std::function<void()> openPreferences;
        std::function<void()> quit;
    };

    ProductControlObserver(WindowRequests requests, platform::NotificationCenter& center);

private:
    void receive(const platform::UserInfo& info);

    WindowRequests requests_;
    platform::NotificationCenter& center_;
    platform::NotificationCenter::Registration registration_;
};

}  // namespace qivra
