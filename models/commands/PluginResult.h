#pragma once

#include <optional>
#include <string>

namespace qivra {

// What one run of a plugin produced; never stored.
class PluginResult {
public:
    enum class Kind { successWithOutput, condition, failure, success, stopped };

    static PluginResult successWithOutput(std::string output) {
        return {Kind::successWithOutput, std::move(output), false};
    }
    static PluginResult condition(bool holds) { return {Kind::condition, {}, holds}; }
    static PluginResult failure(std::string message) {
        return {Kind::failure, std::move(message), false};
    }
    static PluginResult success() { return {Kind::success, {}, false}; }
    static PluginResult stopped() { return {Kind::stopped, {}, false}; }

    Kind kind() const { return kind_; }
    // Only a failure is no success: a false condition and a stop both are.
    bool isSuccess() const { return kind_ != Kind::failure; }
    // The output text, "true"/"false" for a condition; a failure's message
    // is no output.
    std::optional<std::string> output() const;
    // The message of a failure.
    std::optional<std::string> failureMessage() const;
    // The outcome of a condition.
    std::optional<bool> conditionValue() const;

    friend bool operator==(const PluginResult&, const PluginResult&) = default;

private:
    PluginResult(Kind kind, std::string text, bool flag)
        : kind_(kind), text_(std::move(text)), flag_(flag) {}

    Kind kind_;
    std::string text_;
    bool flag_;
};

}  // namespace qivra
