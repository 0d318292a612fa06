#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qivra::platform {

// One value a notification carries: a text, a flag, an integer or a number.
class UserInfoValue {
public:
    // The empty text.
    UserInfoValue() = default;
    UserInfoValue(std::string text) : value_(std::move(text)) {}
    UserInfoValue(const char* text) : value_(std::string(text)) {}
    UserInfoValue(bool flag) : value_(flag) {}
    UserInfoValue(double number) : value_(number) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) UserInfoValue(T integer)
        : value_(static_cast<std::int64_t>(integer)) {}

    // The value when it has that type, else nothing: readers never convert.
    std::optional<std::string> text() const;
    std::optional<bool> flag() const;
    std::optional<std::int64_t> integer() const;
    std::optional<double> number() const;

    friend bool operator==(const UserInfoValue&, const UserInfoValue&) = default;

private:
    std::variant<std::string, bool, std::int64_t, double> value_;
};

// The keys and values a notification carries.
using UserInfo = std::map<std::string, UserInfoValue>;

// The value under `key` when it is there with that type; a missing key and
// a value of another type both read as nothing.
std::optional<std::string> textValue(const UserInfo& info, std::string_view key);
std::optional<bool> flagValue(const UserInfo& info, std::string_view key);
std::optional<std::int64_t> integerValue(const UserInfo& info, std::string_view key);
std::optional<double> numberValue(const UserInfo& info, std::string_view key);

}  // namespace qivra::platform
