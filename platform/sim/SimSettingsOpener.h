#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
    // A settings address of an offered page (the bare scheme: while there is
    // a settings program), or an http or https address.
    bool canShow(const std::string& url) const override {
        const std::string_view text(url);
        if (!text.starts_with(settingsScheme))
            return text.starts_with("http://") || text.starts_with("https://");
        const auto identifier = text.substr(std::string_view(settingsScheme).size());
        const auto id = identifier.substr(0, identifier.find('?'));
        std::lock_guard lock(mutex_);
        if (id.empty()) return program_.has_value();
        for (const auto& page : pages_)
            if (page.identifier == id) return true;
        return false;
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
