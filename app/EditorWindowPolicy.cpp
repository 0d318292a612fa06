#include "app/EditorWindowPolicy.h"

#include <chrono>

#include "platform/text/CaseInsensitive.h"

namespace qivra::app {

using namespace std::chrono_literals;
using platform::ActivationPolicy;

void EditorWindowPolicy::showEditorWindow() {
    windows_.setActivationPolicy(ActivationPolicy::Regular);
    queue_.postAfter(100ms, [this] { bringEditorWindowForward(); });
}

void EditorWindowPolicy::bringEditorWindowForward() {
    windows_.activateApplication();
    for (const auto& window : windows_.windows()) {
        if (window.title.empty()) continue;
        if (window.title.find("Editor") != std::string::npos ||
            window.title.find("Qivra") != std::string::npos) {
            windows_.bringForward(window.id);
            return;
        }
    }
    if (openEditorWindowHook) openEditorWindowHook();
}

void EditorWindowPolicy::applyInitialDockPolicy(bool onboardingComplete) {
    if (!onboardingComplete) return;
    windows_.setActivationPolicy(defaults_.boolValue(keepInDockKey) ? ActivationPolicy::Regular
                                                                    : ActivationPolicy::Accessory);
    startupHideActive_ = true;
}

bool EditorWindowPolicy::hasVisibleTitledWindow() const {
    for (const auto& window : windows_.windows()) {
        if (window.visible && !window.title.empty()) return true;
    }
    return false;
}

void EditorWindowPolicy::setKeepInDock(bool keep) {
    defaults_.setValue(keepInDockKey, keep);
    if (keep) {
        windows_.setActivationPolicy(ActivationPolicy::Regular);
        queue_.postAfter(100ms, [this] { windows_.activateApplication(); });
    } else if (!hasVisibleTitledWindow()) {
        windows_.setActivationPolicy(ActivationPolicy::Accessory);
    }
}

void EditorWindowPolicy::refreshDockPolicy() {
    if (defaults_.boolValue(keepInDockKey))
        windows_.setActivationPolicy(ActivationPolicy::Regular);
    else if (!hasVisibleTitledWindow())
        windows_.setActivationPolicy(ActivationPolicy::Accessory);
}

void EditorWindowPolicy::hideTitledWindowsAtLaunch() {
    // A modal alert shown at start-up waits for the user's answer: hiding it
    // would answer it unread.
    for (const auto& window : windows_.windows()) {
        if (window.visible && !window.title.empty() && !window.modal) windows_.orderOut(window.id);
    }
}

void EditorWindowPolicy::windowWillClose(const std::string& title,
                                         const std::function<void()>& commit) {
    if (title.empty()) return;
    const std::string folded = platform::foldedCase(title);
    if (folded.find("editor") != std::string::npos || folded.find("qivra") != std::string::npos)
        commit();
    queue_.postAfter(500ms, [this] { refreshDockPolicy(); });
}

}  // namespace qivra::app
