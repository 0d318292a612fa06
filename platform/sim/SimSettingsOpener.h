#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/SettingsOpener.h"

namespace qivra::platform {

// Records the pages and addresses asked for; a test may make every request
// fail, and says which settings program and pages the desktop has ("Settings"
// without pages until then).
class SimSettingsOpener final : public SettingsOpener {
public:
    std::optional<std::string> settingsProgram() const override {
        std::lock_guard lock(mutex_);
        return program_;
    }
    std::vector<SettingsPage> pages() const override {
        std::lock_guard lock(mutex_);
        return pages_;
    }
    void offer(std::optional<std::string> program, std::vector<SettingsPage> pages) {
        std::lock_guard lock(mutex_);
        program_ = std::move(program);
        pages_ = std::move(pages);
    }
    std::optional<std::string> openPane(const std::string& anchor) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(anchor);
        return refusal_;
    }
    std::optional<std::string> openSettingsURL(const std::string& url) override {
        std::lock_guard lock(mutex_);
        urls_.push_back(url);
        return refusal_;
    }
    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    std::vector<std::string> urls() const {
        std::lock_guard lock(mutex_);
        return urls_;
    }
    void refuse(std::optional<std::string> reason) {
        std::lock_guard lock(mutex_);
        refusal_ = std::move(reason);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::vector<std::string> urls_;
    std::optional<std::string> refusal_;
    std::optional<std::string> program_ = "Settings";
    std::vector<SettingsPage> pages_;
};

}  // namespace qivra::platform
