#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Verbs.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

const fs::path source = testing::sourceRoot();

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the README section headed "## `title`", up to the next one.
std::string section(const std::string& title) {
    const std::string readme = readFile(source / "README.md");
    const std::string heading = "\n## " + title + "\n";
    const auto start = readme.find(heading);
    if (start == std::string::npos) return {};
    const auto end = readme.find("\n## ", start + heading.size());
    return readme.substr(start + heading.size(), end - start - heading.size());
}

// Every match of the first group of `pattern` in `text`.
std::vector<std::string> captures(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// The product's sources a user-facing text can come from.
const std::string& productSources() {
    static const std::string all = [] {
        std::string text;
        for (const char* folder :
             {"app", "coach", "editor", "engine", "mcp", "models", "platform", "plugins"})
            for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
                const auto extension = entry.path().extension();
                if (extension == ".cpp" || extension == ".h" || extension == ".qml")
                    text += readFile(entry.path());
            }
        return text;
    }();
    return all;
}

TEST(Readme, ItsCommandLineIsWhatHelpPrints) {
    const auto blocks = captures(section("Command line"), "```text\\n([^`]*)\\n```");
    ASSERT_EQ(blocks.size(), 1u);
    std::string help = app::helpText();
    while (!help.empty() && help.back() == '\n')
        help.pop_back();
    EXPECT_EQ(blocks[0], help);
}

// The folders table names each folder the programs keep files in, where
// they keep them for a user with no XDG variables set, and only those; the
// files it names are files the product writes.
TEST(Readme, ItsFoldersAndFilesAreTheProgramsOwn) {
    const std::string table = section("Files and privacy");
    const auto paths = platform::AppPaths::fromEnvironment(
        [](std::string_view name) -> std::optional<std::string> {
            if (name == "HOME") return "/home/someone";
            return std::nullopt;
        });
    std::set<fs::path> kept;
    for (const auto& folder :
         {paths.localDataFolder(), paths.supportFolder(), paths.channelFolder(),
          paths.speechSupportFolder(), paths.skillsFolder(), paths.coachManualsFolder(),
          paths.coachFolder(), paths.coachCacheFolder(), paths.logFolder(), paths.settingsFolder()})
        kept.insert(folder);
    std::set<fs::path> listed;
    for (const auto& folder : captures(table, "\\n\\| `~/([^`]+)/` \\|"))
        listed.insert(fs::path("/home/someone") / folder);
    EXPECT_EQ(listed, kept);

    const auto files = captures(table, "`([A-Za-z_-]+\\.(?:json|jsonl|log))`");
    EXPECT_GE(files.size(), 6u);
    for (const auto& file : files)
        EXPECT_NE(productSources().find("\"" + file + "\""), std::string::npos) << file;
}

// Each limit it lists on Linux quotes the answer the product gives.
TEST(Readme, EachLimitOnLinuxQuotesTheProductsAnswer) {
    const std::string limits = section("What Qivra Pro does not do on Linux");
    std::vector<std::string> answers;
    for (auto open = limits.find("\u201C"); open != std::string::npos;
         open = limits.find("\u201C", open + 1)) {
        const auto start = open + std::string("\u201C").size();
        answers.push_back(limits.substr(start, limits.find("\u201D", start) - start));
    }
    EXPECT_GE(answers.size(), 10u);
    for (const auto& answer : answers)
        EXPECT_NE(productSources().find(answer), std::string::npos) << answer;
}

// The steps name each control (in bold) as the screen shows it: a text the
// product's sources hold in quotes.
TEST(Readme, TheFirstShortcutNamesControlsAsTheScreenShowsThem) {
    const auto controls = captures(section("Your first shortcut"), "\\*\\*([^*]+)\\*\\*");
    EXPECT_GE(controls.size(), 8u);
    for (const auto& control : controls)
        EXPECT_NE(productSources().find("\"" + control + "\""), std::string::npos) << control;
}

TEST(Readme, WhatItLinksToIsInTheCheckout) {
    const std::string readme = readFile(source / "README.md");
    const auto links = captures(readme, "\\]\\(((?:docs|scripts)/[^)]+)\\)");
    EXPECT_GE(links.size(), 4u);
    for (const auto& link : links)
        EXPECT_TRUE(fs::is_regular_file(source / link)) << link;
    EXPECT_EQ(readFile(source / "docs/images/editor.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace qivra
