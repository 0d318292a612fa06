#include "mcp/ToolCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/protocol/BridgeToolDefinitions.h"
#include "mcp/MCPToolScheduler.h"
#include "tests/support/TestTree.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

std::vector<std::string> names(const json& tools) {
    std::vector<std::string> result;
    for (const auto& tool : tools)
        result.push_back(tool["name"]);
    return result;
}

// The schema rules clients rely on, for one property schema.
void expectWellFormedProperty(const std::string& where, const json& schema) {
    static const std::set<std::string> types = {"string",  "integer", "number",
                                                "boolean", "object",  "array"};
    ASSERT_TRUE(schema.is_object()) << where;
    EXPECT_TRUE(types.contains(schema.value("type", ""))) << where;
    if (schema["type"] == "array") {
        EXPECT_TRUE(schema["items"].is_object()) << where;
    }
    if (schema.contains("description")) {
        EXPECT_TRUE(schema["description"].is_string()) << where;
    }
}

void expectWellFormedTool(const json& tool, bool requiredAlwaysListed) {
    const std::string name = tool["name"];
    ASSERT_EQ(tool.size(), 3u) << name;
    EXPECT_TRUE(tool["description"].is_string()) << name;
    const auto& schema = tool["inputSchema"];
    EXPECT_EQ(schema["type"], "object") << name;
    ASSERT_TRUE(schema["properties"].is_object()) << name;
    for (const auto& [argument, property] : schema["properties"].items())
        expectWellFormedProperty(name + "." + argument, property);
    if (requiredAlwaysListed) {
        ASSERT_TRUE(schema.contains("required")) << name;
    }
    if (!schema.contains("required")) return;
    ASSERT_TRUE(schema["required"].is_array()) << name;
    EXPECT_TRUE(requiredAlwaysListed || !schema["required"].empty()) << name;
    for (const auto& argument : schema["required"])
        EXPECT_TRUE(schema["properties"].contains(argument)) << name << " requires " << argument;
}

TEST(ToolCatalogue, listsTheFortyThreeToolsInOrderWithWellFormedSchemas) {
    const json catalogue = toolCatalogue();
    const auto list = names(catalogue);
    ASSERT_EQ(list.size(), 43u);
    EXPECT_EQ(list.front(), "screenshot");
    EXPECT_EQ(list[3], "click");
    EXPECT_EQ(list[22], "run_shell");
    EXPECT_EQ(list.back(), "perform_actions");
    EXPECT_EQ(std::set(list.begin(), list.end()).size(), 43u);
    for (const auto& tool : catalogue)
        expectWellFormedTool(tool, true);
    EXPECT_EQ(toolCatalogue(), catalogue);  // built anew, always the same
}

TEST(ToolCatalogue, keepsTheTextsAgentsDependOn) {
    const json catalogue = toolCatalogue();
    const auto tool = [&](std::string_view name) {
        for (const auto& entry : catalogue)
            if (entry["name"] == name) return entry;
        return json();
    };
    for (const char* name : {"get_frontmost_blocker", "get_clipboard", "stop_speaking",
                             "list_input_devices", "check_permissions"}) {
        EXPECT_EQ(tool(name)["inputSchema"]["properties"], json::object()) << name;
        EXPECT_EQ(tool(name)["inputSchema"]["required"], json::array()) << name;
    }
    const std::string appendNewline =
        tool("shell_session")["inputSchema"]["properties"]["append_newline"]["description"];
    EXPECT_EQ(appendNewline, "send: append \\n (press return). Default: true.");

    for (const char* name : {"screenshot", "compare_screenshots"}) {
        const json region = tool(name)["inputSchema"]["properties"]["region"];
        EXPECT_EQ(region["type"], "object");
        EXPECT_FALSE(region.contains("required"));
        for (const char* member : {"x", "y", "width", "height"})
            EXPECT_EQ(region["properties"][member], json({{"type", "number"}})) << name;
    }
    int withNote = 0;
    for (const auto& entry : catalogue)
        if (entry["description"].get<std::string>().ends_with(
                " Coordinates are in points (not pixels), global desktop space with origin at the "
                "top-left of the main display; secondary displays may have negative or "
                ">main-width coordinates; use get_windows to obtain window frames."))
            ++withNote;
    EXPECT_EQ(withNote, 6);
    EXPECT_EQ(tool("click")["inputSchema"]["required"], json::array({"x", "y"}));
    EXPECT_EQ(tool("perform_actions")["inputSchema"]["properties"]["steps"]["items"]["required"],
              json::array({"tool"}));
}

TEST(BridgeToolDefinitions, builtInCopyDeclaresTheSeventeenProductTools) {
    const json& definitions = builtInBridgeToolDefinitions();
    const auto list = names(definitions);
    ASSERT_EQ(list.size(), 17u);
    EXPECT_EQ(list.front(), "qivra_list_shortcuts");
    EXPECT_EQ(list.back(), "shortcuts_view");
    for (const auto& tool : definitions) {
        expectWellFormedTool(tool, false);
        const std::string name = tool["name"];
        EXPECT_TRUE(name.starts_with("qivra_") || name.starts_with("shortcuts_")) << name;
    }
    for (int index : {0, 1, 10, 11, 12, 13, 14}) {
        EXPECT_EQ(definitions[index]["inputSchema"]["properties"], json::object()) << index;
        EXPECT_FALSE(definitions[index]["inputSchema"].contains("required")) << index;
    }
    const auto& wait = definitions[3]["inputSchema"]["properties"]["waitTimeoutSeconds"];
    EXPECT_EQ(wait["minimum"], 1);
    EXPECT_EQ(wait["maximum"], 300);
    EXPECT_EQ(definitions[9]["inputSchema"]["required"], json::array({"shortcutId", "keycode"}));
    // The built-in Creator's Note names its members without describing them.
    const auto& note = definitions[6]["inputSchema"]["properties"]["creatorNote"];
    EXPECT_EQ(note, creatorNoteSchema());
    EXPECT_EQ(note["properties"].size(), 11u);
    for (const auto& [member, schema] : note["properties"].items())
        EXPECT_EQ(schema, json({{"type", "string"}})) << member;
}

TEST(ToolCatalogue, everyActuationToolIsAnnounced) {
    std::set<std::string> announced;
    for (const auto& name : names(toolCatalogue()))
        announced.insert(name);
    for (const auto& name : names(builtInBridgeToolDefinitions()))
        announced.insert(name);
    EXPECT_EQ(announced.size(), 60u);
    EXPECT_EQ(MCPToolScheduler::actuationToolNames().size(), 27u);
    for (const auto& name : MCPToolScheduler::actuationToolNames())
        EXPECT_TRUE(announced.contains(name)) << name;
}

// What users read tells them to call only tools tools/list announces: "call
// `name`", "the `name` tool", a policy file's levels.
TEST(ToolCatalogue, TheDocumentsNameOnlyToolsTheServerLists) {
    std::set<std::string> listed;
    for (const auto& name : names(toolCatalogue()))
        listed.insert(name);
    for (const auto& name : names(builtInBridgeToolDefinitions()))
        listed.insert(name);
    const std::filesystem::path source = qivra::testing::sourceRoot();
    std::vector<std::filesystem::path> documents = {source / "README.md",
                                                    source / "coach/resources/MANUAL.md"};
    for (const auto& entry : std::filesystem::directory_iterator(source / "docs"))
        if (entry.path().extension() == ".md") documents.push_back(entry.path());
    const std::regex named(
        R"re(call `([a-z_]+)`|`([a-z_]+)` tool|"([a-z_]+)": "(?:always|ask|deny)")re");
    std::size_t found = 0;
    for (const auto& document : documents) {
        std::ifstream in(document);
        std::stringstream text;
        text << in.rdbuf();
        const std::string contents = text.str();
        ASSERT_FALSE(contents.empty()) << document;
        for (auto it = std::sregex_iterator(contents.begin(), contents.end(), named);
             it != std::sregex_iterator(); ++it) {
            const auto& match = *it;
            const std::string name = match[1].matched   ? match[1].str()
                                     : match[2].matched ? match[2].str()
                                                        : match[3].str();
            ++found;
            EXPECT_TRUE(listed.contains(name)) << document.filename() << " names " << name;
        }
    }
    EXPECT_GE(found, 6u);
}

}  // namespace
}  // namespace qivra::mcp
