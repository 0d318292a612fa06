#include "editor/action-editors/CommandCodes.h"

namespace qivra::editor {

namespace {

bool actionTypeReads(const ActionData& data, std::int64_t code) {
    const auto found = data.find("actionType");
    return found != data.end() && found->second.intValue() == code;
}

void normalize(const DataBinding& data, const CodeResolver& resolve, std::int64_t code,
               const std::string& name) {
    if (auto written = normalizedCommandKeys(data.get(), resolve, code, name))
        data.set(std::move(*written));
}

}  // namespace

// Brings "actionType" to `code` and "subAction" to `name`, unless that name
// would make the plugin read another code; nothing when even the code alone
// would not read back.
std::optional<ActionData> normalizedCommandKeys(const ActionData& current,
                                                const CodeResolver& resolve, std::int64_t code,
                                                const std::optional<std::string>& name) {
    if (actionTypeReads(current, code)) return std::nullopt;
    if (name) {
        auto both = current;
        both["actionType"] = code;
        both["subAction"] = *name;
        if (resolve(both) == code) return both;
    }
    auto codeOnly = current;
    codeOnly["actionType"] = code;
    if (resolve(codeOnly) == code) return codeOnly;
    return std::nullopt;
}

std::int64_t commandIndex(const ActionData& data, const CodeResolver& resolve) {
    return resolve(data);
}

void setCommand(std::int64_t index, const DataBinding& data, const CodeNamer& subActionName) {
    auto map = data.get();
    map["actionType"] = index;
    map["subAction"] = subActionName(index);
    data.set(std::move(map));
}

void normalizeCommandKeys(const DataBinding& data, const CodeResolver& resolve,
                          const CodeNamer& subActionName) {
    const auto code = resolve(data.get());
    normalize(data, resolve, code, subActionName(code));
}

std::string runModeName(std::int64_t mode) {
    return mode == 2 ? "runFile" : "runText";
}

void setRunMode(std::int64_t mode, const DataBinding& data) {
    setCommand(mode, data, runModeName);
}

void normalizeRunMode(const DataBinding& data, const CodeResolver& resolve) {
    const auto mode = resolve(data.get());
    normalize(data, resolve, mode, runModeName(mode));
}

std::int64_t actionTypeValue(const ActionData& data) {
    return readInt(data, "actionType", 1);
}

std::string pluginSubAction(const ActionData& data,
                            const std::function<std::string(const ActionData&)>& resolve) {
    return resolve(data);
}

}  // namespace qivra::editor
