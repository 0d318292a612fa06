#include "platform/cli/CommandLine.h"

#include <gtest/gtest.h>

namespace qivra::platform {
namespace {

// Every program reads its words by the same rules: values after a space or
// an "=", one dash as two, "--" ending the options, unknown options and
// missing values refused with the word the user typed.
TEST(CommandLineTest, ReadsWordsByQtsRules) {
    const std::vector<CommandLineOption> options = {{"store", "STORE"}, {"activate", {}}};
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> given;
        std::optional<std::string> store;
        std::vector<std::string> positional;
        std::optional<std::string> unknown = std::nullopt;
        bool fails = false;
    };
    const Case cases[] = {
        {{"a.json", "--store", "s.json", "b.json"}, {"store"}, "s.json", {"a.json", "b.json"}},
        {{"--store=s.json", "--activate"}, {"store", "activate"}, "s.json", {}},
        {{"-store", "s", "-activate"}, {"store", "activate"}, "s", {}},
        {{"--store", "--activate"}, {"store"}, "--activate", {}},
        {{"--store", "a", "--store", "b"}, {"store", "store"}, "b", {}},
        {{"--", "--store", "-"}, {}, std::nullopt, {"--store", "-"}},
        {{"", "-"}, {}, std::nullopt, {"", "-"}},
        {{"a", "--stor", "b"}, {}, std::nullopt, {}, "--stor", true},
        {{"-x=1"}, {}, std::nullopt, {}, "-x=1", true},
        {{"--store"}, {}, std::nullopt, {}, std::nullopt, true},
        {{"--activate=yes"}, {}, std::nullopt, {}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "" : c.words.front());
        const CommandLine line(c.words, options);
        EXPECT_EQ(!line.error().empty(), c.fails) << line.error();
        EXPECT_EQ(line.unknownOption(), c.unknown);
        EXPECT_EQ(line.given(), c.given);
        EXPECT_EQ(line.value("store"), c.store);
        EXPECT_EQ(line.has("activate"),
                  std::find(c.given.begin(), c.given.end(), "activate") != c.given.end());
        EXPECT_EQ(line.positional(), c.positional);
    }
    EXPECT_EQ(CommandLine({"--store"}, options).error(), "Missing value after '--store'.");
}

}  // namespace
}  // namespace qivra::platform
