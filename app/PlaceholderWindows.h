#pragma once

#include <memory>

class QWidget;

namespace qivra::app {

// The Preferences window until the preferences are part of the editor
// library: "Preferences" (600 × 650), made on first use and kept, so a
// hidden one is shown again rather than doubled.
class PlaceholderWindows {
public:
    PlaceholderWindows();
    ~PlaceholderWindows();

    void openPreferences();

private:
    std::unique_ptr<QWidget> preferences_;
};

}  // namespace qivra::app
