#pragma once

#include <stdexcept>
#include <string>

namespace tovira {

// The error of every model call; what() is the text shown to the user.
class CoachLLMError : public std::runtime_error {
public:
    enum class Kind { serverError, invalidURL, invalidResponse, rateLimited };

    static CoachLLMError serverError(const std::string& message) {
        return {Kind::serverError, message};
    }
    static CoachLLMError invalidURL() { return {Kind::invalidURL, "Invalid AI endpoint URL."}; }
    static CoachLLMError invalidResponse() {
        return {Kind::invalidResponse, "The AI response could not be parsed."};
    }
    static CoachLLMError rateLimited() {
        return {Kind::rateLimited,
                "The AI provider rate-limited the request. Please wait and try again."};
    }

    Kind kind() const { return kind_; }
    std::string errorDescription() const { return what(); }

private:
    CoachLLMError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind_;
};

}  // namespace tovira
