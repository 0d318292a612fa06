#include <gtest/gtest.h>

#include "engine/sharing/PlistReader.h"
#include "tests/engine/sharing/SharingTestSupport.h"

namespace qivra {
namespace {

using testing::BinaryPlist;
using testing::fileText;
using testing::fixtureFolder;

std::string xmlPlist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

TEST(PlistReaderTest, BothEncodingsGiveTheSameTree) {
    for (const char* file : {"full/Actions.plist", "full/Shortcuts.plist", "full/Launchers.plist",
                             "full/Preferences.plist", "export.tnex"}) {
        const auto xml = readPropertyList(fileText(fixtureFolder("xml") / file));
        const auto binary = readPropertyList(fileText(fixtureFolder("binary") / file));
        ASSERT_TRUE(xml) << file;
        ASSERT_TRUE(binary) << file;
        EXPECT_EQ(*xml, *binary) << file;
    }
}

TEST(PlistReaderTest, IntegersAreSignedAndTextIsRepaired) {
    const auto value = readPropertyList(
        xmlPlist("<dict><key>minus</key><integer>-2</integer><key>big</key>"
                 "<integer>9223372036854775807</integer><key>text</key><string>a\xff"
                 "b</string><key>k\xc3</key><true/></dict>"));
    ASSERT_TRUE(value);
    const auto& map = std::get<PlainValue::Map>(value->value);
    EXPECT_EQ(map.at("minus"), PlainValue{std::int64_t{-2}});
    EXPECT_EQ(map.at("big"), PlainValue{std::int64_t{9223372036854775807}});
    EXPECT_EQ(map.at("text"), PlainValue{std::string("a\xEF\xBF\xBD"
                                                     "b")});
    EXPECT_EQ(map.at("k\xEF\xBF\xBD"), PlainValue{true});

    // The binary form stores -1 as a 64-bit value; libplist hands it back unsigned.
    const auto top = readPropertyList(fileText(fixtureFolder("binary") / "full/Shortcuts.plist"));
    ASSERT_TRUE(top);
    const auto& shortcuts = std::get<PlainValue::Array>(
        std::get<PlainValue::Map>(top->value).at("shortcutsarray").value);
    const auto& runParams = std::get<PlainValue::Map>(
        std::get<PlainValue::Map>(shortcuts[0].value).at("cutrunparams").value);
    EXPECT_EQ(runParams.at("runrepeatnum"), PlainValue{std::int64_t{-1}});
}

TEST(PlistReaderTest, HostileInputIsRefusedWhole) {
    std::string deepXml;
    for (int i = 0; i < 10000; ++i)
        deepXml += "<array>";
    for (int i = 0; i < 10000; ++i)
        deepXml += "</array>";

    BinaryPlist cycle;
    cycle.array({0});  // an array holding itself

    BinaryPlist deepChain;  // 300 arrays, each holding the next
    for (std::size_t i = 0; i < 300; ++i)
        deepChain.array(i + 1 < 300 ? std::vector<std::size_t>{i + 1} : std::vector<std::size_t>{});

    // 40 arrays that each hold the next one twice: 2^40 values once expanded.
    BinaryPlist shared;
    for (std::size_t i = 0; i < 40; ++i)
        shared.array(i + 1 < 40 ? std::vector<std::size_t>{i + 1, i + 1}
                                : std::vector<std::size_t>{});

    BinaryPlist small;
    const auto one = small.integer(1);
    const auto list = small.array({one});
    const std::string good = small.bytes(list);

    BinaryPlist outOfRange;
    outOfRange.array({7});

    // A key with a NUL character trips an assertion inside libplist.
    BinaryPlist nulKey;
    const auto key = nulKey.string(std::string("a\0b", 3));
    const auto value = nulKey.integer(1);
    const auto withNul = nulKey.dict({key}, {value});

    const std::vector<std::pair<const char*, std::string>> cases{
        {"empty", ""},
        {"not a plist", "hello"},
        {"deep XML", xmlPlist(deepXml)},
        {"entity declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaa\">]>"
         "<plist version=\"1.0\"><string>&a;</string></plist>"},
        {"unclosed XML", xmlPlist("<dict><key>a</key>")},
        {"cycle", cycle.bytes(0)},
        {"deep binary chain", deepChain.bytes(0)},
        {"exponential sharing", shared.bytes(0)},
        {"object count 2^60", small.bytes(list, std::uint64_t{1} << 60)},
        {"reference past the objects", outOfRange.bytes(0)},
        {"truncated binary", good.substr(0, good.size() - 5)},
        {"NUL in a binary key", nulKey.bytes(withNul)},
        {"NUL in an XML key", xmlPlist("<dict><key>a&#x0;b</key><true/></dict>")},
        {"truncated object area", good.substr(0, 10) + good.substr(good.size() - 32)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(readPropertyList(bytes)) << name;
    EXPECT_TRUE(readPropertyList(good));
}

TEST(PlistReaderTest, LimitsAreTheCallers) {
    const std::string text = xmlPlist("<array><integer>1</integer><integer>2</integer></array>");
    EXPECT_TRUE(readPropertyList(text));
    EXPECT_FALSE(readPropertyList(text, {.maxBytes = text.size() - 1}));
    EXPECT_FALSE(readPropertyList(text, {.maxDepth = 1}));
    EXPECT_FALSE(readPropertyList(text, {.maxNodes = 2}));
    EXPECT_TRUE(readPropertyList(text, {.maxDepth = 2, .maxNodes = 3}));
}

}  // namespace
}  // namespace qivra
