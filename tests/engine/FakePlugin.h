#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"

namespace qivra::testing {

// A plugin that records the parameters of every call and answers with
// `answer` (a plain success when none is given).
class FakePlugin final : public ActionPlugin {
public:
    using Answer = std::function<PluginResult(const AnyCodableMap&)>;

    explicit FakePlugin(std::string classKey, Answer answer = {})
        : classKey_(std::move(classKey)), answer_(std::move(answer)) {}

    std::string_view pluginClass() const override { return classKey_; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token) override {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(data);
        }
        return answer_ ? answer_(data) : PluginResult::success();
    }
    std::optional<std::string> validate(const AnyCodableMap&) const override {
        return "checked by " + classKey_;
    }
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }
    bool postsInput() const override { return postsInput_; }
    // Makes it a plugin that posts input (set before any run).
    void setPostsInput() { postsInput_ = true; }

    std::vector<AnyCodableMap> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::size_t callCount() const { return calls().size(); }

private:
    const std::string classKey_;
    const Answer answer_;
    bool postsInput_ = false;
    mutable std::mutex mutex_;
    std::vector<AnyCodableMap> calls_;
};

}  // namespace qivra::testing
