#include "models/commands/PluginResult.h"

namespace qivra {

std::optional<std::string> PluginResult::output() const {
    if (kind_ == Kind::successWithOutput) return text_;
    if (kind_ == Kind::condition) return flag_ ? "true" : "false";
    return std::nullopt;
}

std::optional<std::string> PluginResult::failureMessage() const {
    if (kind_ == Kind::failure) return text_;
    return std::nullopt;
}

std::optional<bool> PluginResult::conditionValue() const {
    if (kind_ == Kind::condition) return flag_;
    return std::nullopt;
}

}  // namespace qivra
