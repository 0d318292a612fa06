#include "platform/sim/SimClipboard.h"

namespace qivra::platform {

std::optional<std::string> SimClipboard::text() {
    return queue_.callOnMain([this] { return content(); });
}

void SimClipboard::setText(const std::string& text) {
    queue_.callOnMain([&] { setContent(text); });
}

void SimClipboard::setContent(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
}

std::optional<std::string> SimClipboard::content() const {
    std::lock_guard lock(mutex_);
    return text_;
}

}  // namespace qivra::platform
