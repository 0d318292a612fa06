#include <array>
#include <string_view>
#include <utility>

#include "engine/sharing/LegacyPathResolver.h"
#include "engine/sharing/LegacyPlistReader.h"

namespace qivra {

namespace {

// Earlier parameter names and the current ones they are copied to.
constexpr std::array<std::pair<std::string_view, std::string_view>, 42> legacyParameterKeyRenames{{
    {"Action", "actionType"},
    {"AppPath", "applicationPath"},
    {"AppName", "appName"},
    {"AppFSRef", "appFSRef"},
    {"HideOthers", "hideOthers"},
    {"Force", "force"},
    {"Order", "order"},
    {"URL", "url"},
    {"Path", "url"},
    {"Address", "url"},
    {"Application", "application"},
    {"Subject", "subject"},
    {"Message", "message"},
    {"Message1", "message1"},
    {"Message2", "message2"},
    {"Button1", "button1Label"},
    {"Button2", "button2Label"},
    {"ButtonAction1", "button1Action"},
    {"ButtonAction2", "button2Action"},
    {"Text", "text"},
    {"TypeText", "text"},
    {"CharSecond", "charSecond"},
    {"Paste", "usePaste"},
    {"Add", "add"},
    {"AsciiCode", "asciiCode"},
    {"Keycode", "keycode"},
    {"String", "keyString"},
    {"Movements", "movements"},
    {"ScriptText", "scriptText"},
    {"Script", "scriptText"},
    {"Source", "scriptSource"},
    {"CompiledScript", "compiledScript"},
    {"CommandText", "commandText"},
    {"Command", "commandText"},
    {"Items", "items"},
    {"OnlyDisplayMenu", "onlyDisplayMenu"},
    {"DocPath", "documentPath"},
    {"Config", "locationName"},
    {"Server", "server"},
    {"Directory", "directory"},
    {"User", "username"},
    {"Password", "password"},
}};

}  // namespace

std::optional<Action> LegacyPlistReader::parseAction(const legacy::Record& record,
                                                     LegacyMigrationCollector* collector) {
    const auto id = legacy::identifier(record, "actionID");
    if (!id) return std::nullopt;
    Action action;
    action.id = *id;
    action.name = legacy::text(record, "actionname").value_or("Untitled");
    action.pluginClass = legacy::text(record, "actionclass").value_or("TNAction");
    action.editorRect = legacy::text(record, "actioneditorrect");

    static const legacy::Record noParameters;
    const legacy::Record* found = legacy::dictionary(record, "actiondata");
    const legacy::Record& parameters = found ? *found : noParameters;
    ActionData& data = action.data;
    data = legacy::anyValues(parameters);
    // In table order, so the first earlier name present wins.
    for (const auto& [earlier, current] : legacyParameterKeyRenames) {
        const auto value = data.find(std::string(earlier));
        if (value != data.end() && !data.contains(std::string(current)))
            data.emplace(std::string(current), value->second);
    }

    // Read from the stored parameters: a copied "applicationPath" is "AppPath".
    auto givenPath = legacy::text(parameters, "applicationPath");
    if (!givenPath) givenPath = legacy::text(parameters, "AppPath");
    const PlainValue* fileReference = legacy::member(parameters, "appFSRef");
    if (fileReference == nullptr) fileReference = legacy::member(parameters, "AppFSRef");
    if (const auto resolved =
            LegacyPathResolver::resolveApplicationPath(givenPath, fileReference)) {
        data.insert_or_assign("applicationPath", AnyCodable(*resolved));
    } else if (fileReference != nullptr && (!givenPath || givenPath->empty()) && collector) {
        collector->skipped.push_back(
            {"action", action.name, LegacyPathResolver::unresolvedReferenceReason, id->rawValue});
    }
    return action;
}

}  // namespace qivra
