#include <gtest/gtest.h>

#include "editor/action-editors/DefaultActionData.h"
#include "editor/action-editors/EditorHost.h"
#include "models/commands/PluginType.h"

namespace qivra::editor {
namespace {

TEST(EditorHost, EveryPluginClassHasItsOwnFormAndOnlyApplicationsGetTheWholeCommand) {
    std::set<std::string_view> forms;
    for (auto type : allPluginTypes()) {
        const auto form = editorForm(pluginClass(type));
        EXPECT_NE(form.name, "GenericDataEditor") << pluginClass(type);
        EXPECT_EQ(form.bindsWholeAction, pluginClass(type) == "ApplicationShortcut");
        forms.insert(form.name);
    }
    EXPECT_EQ(forms.size(), 31u);
    EXPECT_EQ(editorForm("KeyboardShortcut").name, "TypeTextEditor");
    EXPECT_EQ(editorForm("KeyShortcut").name, "KeyShortcutEditor");
    for (auto other : {"keyShortcut", "", "KEYSHORTCUT", "KeyShortcut "})
        EXPECT_EQ(editorForm(other), (EditorForm{"GenericDataEditor", false})) << other;
}

TEST(DefaultActionData, NewCommandsStartWithTypedDefaults) {
    for (auto none :
         {"PrintShortcut", "WebAPIAction", "AIAction", "ConditionalAction", "", "keyboardShortcut"})
        EXPECT_TRUE(defaultActionData(none).empty()) << none;

    EXPECT_EQ(defaultActionData("InterfaceShortcut").at("timeout"), AnyCodable(10.0));
    EXPECT_EQ(defaultActionData("FinderWindowShortcut").at("windowX"), AnyCodable(100));
    const auto speech = defaultActionData("SpeechAction");
    EXPECT_EQ(speech,
              (ActionData{{"subAction", "speak"}, {"text", ""}, {"voice", ""}, {"rate", 180}}));
    EXPECT_FALSE(speech.contains("actionType"));
    const auto typing = defaultActionData("KeyboardShortcut");
    EXPECT_EQ(typing.at("charsPerSecond"), AnyCodable(100.0));
    EXPECT_EQ(typing.at("charSecond"), AnyCodable(100.0));
    EXPECT_EQ(defaultActionData("MenuShortcut").at("actionType"), AnyCodable(3));
    EXPECT_EQ(defaultActionData("MouseShortcut").at("movements"), AnyCodable(AnyCodable::Array{}));
    EXPECT_EQ(defaultActionData("NetworkShortcut").at("password"), AnyCodable(""));
    EXPECT_EQ(defaultActionData("FolderShortcut").size(), 12u);
    EXPECT_EQ(defaultActionData("PauseShortcut").size(), 10u);

    EXPECT_EQ(defaultActionData("KeyShortcut"),
              (ActionData{{"actionType", 1}, {"keycode", 0}, {"modifiers", 0}, {"hasKey", false}}));
}

}  // namespace
}  // namespace qivra::editor
