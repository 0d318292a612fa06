#include "platform/sim/SimClipboard.h"

namespace qivra::platform {

std::optional<std::string> SimClipboard::text() {
    return queue_.callOnMain([this] { return content(); });
}

void SimClipboard::setText(const std::string& text) {
    queue_.callOnMain([&] { setContent(text); });
}

std::vector<std::string> SimClipboard::types() {
    std::vector<std::string> types;
    for (auto& [type, _] : contents())
        types.push_back(std::move(type));
    return types;
}

std::optional<std::string> SimClipboard::read(const std::string& type) {
    std::lock_guard lock(mutex_);
    reads_.push_back({type, queue_.isMainThread()});
    for (const auto& [offered, data] : contents_)
        if (offered == type) return data;
    return std::nullopt;
}

std::vector<SimClipboard::Read> SimClipboard::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

void SimClipboard::restore(const ClipboardContents& contents) {
    queue_.callOnMain([&] { setContents(contents); });
}

std::int64_t SimClipboard::changeCount() {
    return queue_.callOnMain([this] {
        std::lock_guard lock(mutex_);
        return changeCount_;
    });
}

std::optional<std::int64_t> SimClipboard::fetchCount() {
    std::lock_guard lock(mutex_);
    return fetches_;
}

void SimClipboard::countFetches() {
    std::lock_guard lock(mutex_);
    fetches_ = 0;
}

std::optional<std::string> SimClipboard::fetch() {
    {
        std::lock_guard lock(mutex_);
        if (fetches_) ++*fetches_;
    }
    return content();
}

void SimClipboard::setContent(std::optional<std::string> text) {
    ClipboardContents contents;
    if (text) contents.emplace_back(plainTextType, std::move(*text));
    setContents(std::move(contents));
}

std::optional<std::string> SimClipboard::content() const {
    std::lock_guard lock(mutex_);
    for (const auto& [type, data] : contents_)
        if (type == plainTextType) return data;
    return std::nullopt;
}

void SimClipboard::setContents(ClipboardContents contents) {
    std::lock_guard lock(mutex_);
    contents_ = std::move(contents);
    ++changeCount_;
}

ClipboardContents SimClipboard::contents() const {
    std::lock_guard lock(mutex_);
    return contents_;
}

}  // namespace qivra::platform
