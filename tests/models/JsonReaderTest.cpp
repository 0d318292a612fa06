#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/store/DataStore.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readStreamed;

std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonReaderTest, ValuesReadAsJsonParseReadsThem) {
    for (
        const std::string& text : std::vector<std::string>{
            R"(null)",
            R"([true, false, 0, -0, 7, -7, 18446744073709551615, 18446744073709551616, 1.5, 1e3, -2.5E-3])",
            R"({"b": 1, "a": {"c": []}, "d": {}})",
            R"({"same": 1, "same": "last counts"})",
            R"("\u00e9\ud83d\ude00 \"quoted\" \\ \/ \b\f\n\r\t")",
            "\xEF\xBB\xBF  {\"after\": \"a byte order mark\"}  \n",
            nested(256),
        }) {
        coding::JsonReader reader(text);
        const Json read = reader.readTree();
        reader.finish();
        EXPECT_EQ(read, Json::parse(text)) << text;
    }
}

TEST(JsonReaderTest, TextThatIsNotJsonFails) {
    for (const std::string& text : std::vector<std::string>{
             std::string(""),
             std::string("{\"a\": 1,}"),
             std::string("[1,]"),
             std::string("{\"a\" 1}"),
             std::string("{,}"),
             std::string("[1 2]"),
             std::string("{\"a\": 1} x"),
             std::string("[1e999]"),
             std::string("[\"\xff\"]"),
             std::string("{1: 2}"),
             std::string("[01]"),
             nested(257),
         }) {
        EXPECT_FALSE(Json::accept(text) && text != nested(257)) << "the peer accepts " << text;
        EXPECT_THROW(
            {
                coding::JsonReader reader(text);
                reader.skipValue();
                reader.finish();
            },
            DecodingError)
            << text;
    }
}

TEST(JsonReaderTest, StoresReadFromTheTextAsFromTheTree) {
    DataStore large;
    for (int i = 0; i < 50; ++i) {
        Action action{
            large.nextAction(),
            "Command " + std::to_string(i),
            "KeyboardShortcut",
            {{"text", "é " + std::to_string(i)},
             {"nested", AnyCodable::Dictionary{{"list", AnyCodable::Array{1, 2.5, nullptr}}}},
             {"data", Bytes{1, 2, 3}}},
            std::nullopt};
        large.actions.push_back(action);
    }
    for (const std::string& text :
         {testing::modelsFixture("FullDataStore.json"), large.encodeDocument()}) {
        const auto tree = coding::decodeValue<DataStore>(Json::parse(text));
        EXPECT_EQ(readStreamed<DataStore>(text), tree);
        EXPECT_EQ(DataStore::decodeDocument(text), tree);
    }
}

TEST(JsonReaderTest, LoadReportsWhatTheTreeReadingReports) {
    Json document = Json::parse(DataStore().encodeDocument());
    document["actions"] = Json::array({{{"id", {{"rawValue", 1}}},
                                        {"name", "A"},
                                        {"pluginClass", "KeyboardShortcut"},
                                        {"data", Json::object()}}});
    const std::string valid = document.dump();
    const auto replaced = [&](const std::string& with) {
        std::string text = valid;
        return text.replace(text.find(R"("name":"A")"), 10, with);
    };
    // A key given twice: the text reader reads that record from its tree,
    // where the last value counts.
    const std::string repeated = replaced(R"("name":"B","name":"C")");
    const DataStore decoded = DataStore::decodeDocument(repeated);
    ASSERT_EQ(decoded.actions.size(), 1u);
    EXPECT_EQ(decoded.actions[0].name, "C");
    EXPECT_EQ(readStreamed<DataStore>(repeated), decoded);

    // A fault in a record (which stays unread) and broken syntax after it:
    // the syntax is reported, as the tree reading reports it.
    const std::string wrongKind = replaced(R"("name":5)");
    const std::string broken = wrongKind.substr(0, wrongKind.size() - 1) + ",}";
    for (const std::string& text : {wrongKind, broken}) {
        std::string treeMessage = "read succeeded";
        try {
            coding::decodeValue<DataStore>(coding::parseJson(text));
        } catch (const DecodingError& error) {
            treeMessage = error.what();
        }
        std::string loadMessage = "read succeeded";
        try {
            DataStore::decodeDocument(text);
        } catch (const DecodingError& error) {
            loadMessage = error.what();
        }
        EXPECT_EQ(loadMessage, treeMessage) << text;
    }
    try {
        DataStore::decodeDocument(broken);
    } catch (const DecodingError& error) {
        EXPECT_NE(std::string(error.what()).find("isn't valid JSON"), std::string::npos);
    }
    const DataStore unread = DataStore::decodeDocument(wrongKind);
    EXPECT_TRUE(unread.actions.empty());
    ASSERT_EQ(unread.actions.unread().size(), 1u);
    EXPECT_EQ(unread.actions.unread()[0].reason.substr(0, 6), "name: ");
}

}  // namespace
}  // namespace qivra
