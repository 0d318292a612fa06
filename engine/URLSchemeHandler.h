#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "models/EntityID.h"

namespace qivra {

// Receives `qivra://` links; the engine installs the callbacks and registers
// it. Only editor links are routed so far. Main thread.
class URLSchemeHandler {
public:
    std::function<void(const std::string& name)> onRunByName;
    std::function<void(EntityID id)> onRunByID;
    std::function<void(const std::string& url)> onOpenEditor;
    std::function<void()> onStart;
    std::function<void()> onStop;
    std::function<void(const std::string& description, std::function<void(bool allowed)>)>
        onConfirmRun;

    // Makes this handler the receiver of the product's links; a later
    // registration replaces the earlier one.
    void registerHandler() { registered_ = true; }
    bool isRegistered() const { return registered_; }

    // Hands a link to its route; false when no route takes it. An editor
    // link ("qivra://editor?...") goes whole to onOpenEditor.
    bool handle(std::string_view url) const;

private:
    bool registered_ = false;
};

}  // namespace qivra
