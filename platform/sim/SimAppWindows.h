#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows/AppWindows.h"

namespace qivra::platform {

// Windows that tests open by title; records what was asked of them.
class SimAppWindows final : public AppWindows {
public:
    std::uint64_t open(std::string title, bool visible = true, bool modal = false) {
        windows_.push_back({++lastID_, std::move(title), visible, modal});
        return lastID_;
    }
    void close(std::uint64_t id) {
        std::erase_if(windows_, [&](const Window& w) { return w.id == id; });
    }

    std::vector<Window> windows() const override { return windows_; }
    void orderOut(std::uint64_t id) override {
        if (auto* window = find(id)) window->visible = false;
    }
    void bringForward(std::uint64_t id) override {
        if (auto* window = find(id)) {
            window->visible = true;
            broughtForward.push_back(id);
        }
    }
    void activateApplication() override { ++activations; }
    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override {
        policy_ = policy;
        policies.push_back(policy);
    }

    std::vector<std::uint64_t> broughtForward;
    std::vector<ActivationPolicy> policies;
    int activations = 0;

private:
    Window* find(std::uint64_t id) {
        const auto found = std::find_if(windows_.begin(), windows_.end(),
                                        [&](const Window& w) { return w.id == id; });
        return found == windows_.end() ? nullptr : &*found;
    }
    std::vector<Window> windows_;
    std::uint64_t lastID_ = 0;
    ActivationPolicy policy_ = ActivationPolicy::Accessory;
};

}  // namespace qivra::platform
