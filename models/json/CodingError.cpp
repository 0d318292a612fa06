#include "models/json/CodingError.h"

namespace qivra {

namespace {

std::string describe(const std::string& path, const std::string& reason) {
    return path.empty() ? reason : path + ": " + reason;
}

}  // namespace

DecodingError::DecodingError(std::string path, std::string reason)
    : std::runtime_error(describe(path, reason)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

DecodingError DecodingError::within(std::string_view component) const {
    if (component.empty()) return *this;
    std::string joined(component);
    if (!path_.empty()) {
        if (path_.front() != '[') joined += '.';
        joined += path_;
    }
    return DecodingError(std::move(joined), reason_);
}

}  // namespace qivra
