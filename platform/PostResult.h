#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace qivra::platform {

// What became of one synthesized input event: posted, or the reason it was
// not, in words fit for the user ("No X display is available."). Nothing was
// posted when it failed. True when posted.
class PostResult {
public:
    static PostResult posted() { return PostResult(); }
    static PostResult failed(std::string reason) { return PostResult(std::move(reason)); }

    explicit operator bool() const { return reason_.empty(); }
    // Empty when posted.
    const std::string& reason() const { return reason_; }
    // `what` failed, followed by the reason: "Could not scroll. No X display
    // is available…", or with a colon after a `what` without a full stop.
    std::string explaining(std::string_view what) const {
        return std::string(what) + (what.ends_with('.') ? " " : ": ") + reason_;
    }

private:
    PostResult() = default;
    explicit PostResult(std::string reason)
        : reason_(reason.empty() ? "The event could not be posted." : std::move(reason)) {}

    std::string reason_;
};

}  // namespace qivra::platform
