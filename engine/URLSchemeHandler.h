// Placeholder until qivra:// links are received: no link ever arrives.
#pragma once

#include <functional>
#include <string>

#include "models/EntityID.h"

namespace qivra {

// Receives `qivra://` links. Link parsing and delivery from the desktop are
// not built yet; the engine installs the callbacks and registers it.
class URLSchemeHandler {
public:
    std::function<void(const std::string& name)> onRunByName;
    std::function<void(EntityID id)> onRunByID;
    std::function<void(const std::string& url)> onOpenEditor;
    std::function<void()> onStart;
    std::function<void()> onStop;
    std::function<void(const std::string& description, std::function<void(bool allowed)>)>
        onConfirmRun;

    // One link's raw text as the desktop delivered it (another launch's
    // argument, an intent's editor link), on the main thread. Parsing is not
    // built yet: nothing happens.
    void handleURL(const std::string& /*url*/) {}

    // Makes this handler the receiver of the product's links; a later
    // registration replaces the earlier one.
    void registerHandler() { registered_ = true; }
    bool isRegistered() const { return registered_; }

private:
    bool registered_ = false;
};

}  // namespace qivra
