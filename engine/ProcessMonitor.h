// Placeholder until watching the desktop's applications is built: it reports nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qivra {

// Reports application activations, launches and terminations. Watching the
// desktop's applications is not built yet: between start and stop it is
// connected but reports nothing.
class ProcessMonitor {
public:
    struct AppInfo {
        std::optional<std::string> bundleIdentifier;
        std::optional<std::string> localizedName;
        std::optional<std::filesystem::path> bundleURL;
        int processIdentifier = 0;
    };

    void start() { running_ = true; }
    void stop() { running_ = false; }
    bool isRunning() const { return running_; }

    std::function<void(const std::optional<AppInfo>& previous, const AppInfo& current)>
        onFrontAppChanged;
    std::function<void(const AppInfo&)> onAppLaunched;
    std::function<void(const AppInfo&)> onAppTerminated;

private:
    bool running_ = false;
};

}  // namespace qivra
