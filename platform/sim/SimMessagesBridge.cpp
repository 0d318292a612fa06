#include "platform/sim/SimMessagesBridge.h"

namespace qivra::platform {

SeamStatus SimMessagesBridge::status() {
    return {true, true, {}};
}

std::optional<std::string> SimMessagesBridge::runScript(const std::string& script) {
    std::lock_guard lock(mutex_);
    scripts_.push_back(script);
    return output_;
}

void SimMessagesBridge::setScriptOutput(std::optional<std::string> output) {
    std::lock_guard lock(mutex_);
    output_ = std::move(output);
}

std::vector<std::string> SimMessagesBridge::scripts() const {
    std::lock_guard lock(mutex_);
    return scripts_;
}

}  // namespace qivra::platform
