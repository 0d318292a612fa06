#pragma once

#include <functional>
#include <memory>

class QMainWindow;
class QWidget;

namespace qivra::app {

// The editor and Preferences windows until the editor library provides
// them: "Qivra Pro - Editor" (1100 × 700, at least 900 × 600) with the
// application's menu commands, and "Preferences" (600 × 650). Each is made
// on first use and kept, so a hidden one is shown again rather than doubled.
class PlaceholderWindows {
public:
    struct Commands {
        std::function<void()> openPreferences;
        std::function<void()> exportSupportReport;
        std::function<void()> openHelp;
    };

    explicit PlaceholderWindows(Commands commands);
    ~PlaceholderWindows();

    void openEditor();
    void openPreferences();

private:
    Commands commands_;
    std::unique_ptr<QMainWindow> editor_;
    std::unique_ptr<QWidget> preferences_;
};

}  // namespace qivra::app
