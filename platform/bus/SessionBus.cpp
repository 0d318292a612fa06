#include "platform/bus/SessionBus.h"

namespace qivra::platform {

bool busArgumentsMatch(const std::string& signature, const nlohmann::json& arguments) {
    if (signature.empty()) return arguments.is_null();
    if (signature == "s") return arguments.is_string();
    if (signature == "a{sv}") {
        if (!arguments.is_object()) return false;
        for (const auto& [key, value] : arguments.items()) {
            if (!value.is_string() && !value.is_number_integer() && !value.is_boolean())
                return false;
        }
        return true;
    }
    return false;
}

}  // namespace qivra::platform
