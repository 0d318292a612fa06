#include "platform/notifications/UserInfo.h"

namespace qivra::platform {

namespace {

template <class T>
std::optional<T> held(const std::variant<std::string, bool, std::int64_t, double>& value) {
    if (const auto* found = std::get_if<T>(&value)) return *found;
    return std::nullopt;
}

const UserInfoValue* lookUp(const UserInfo& info, std::string_view key) {
    const auto found = info.find(std::string(key));
    return found == info.end() ? nullptr : &found->second;
}

}  // namespace

std::optional<std::string> UserInfoValue::text() const {
    return held<std::string>(value_);
}
std::optional<bool> UserInfoValue::flag() const {
    return held<bool>(value_);
}
std::optional<std::int64_t> UserInfoValue::integer() const {
    return held<std::int64_t>(value_);
}
std::optional<double> UserInfoValue::number() const {
    return held<double>(value_);
}

std::optional<std::string> textValue(const UserInfo& info, std::string_view key) {
    const auto* value = lookUp(info, key);
    return value ? value->text() : std::nullopt;
}
std::optional<bool> flagValue(const UserInfo& info, std::string_view key) {
    const auto* value = lookUp(info, key);
    return value ? value->flag() : std::nullopt;
}
std::optional<std::int64_t> integerValue(const UserInfo& info, std::string_view key) {
    const auto* value = lookUp(info, key);
    return value ? value->integer() : std::nullopt;
}
std::optional<double> numberValue(const UserInfo& info, std::string_view key) {
    const auto* value = lookUp(info, key);
    return value ? value->number() : std::nullopt;
}

}  // namespace qivra::platform
