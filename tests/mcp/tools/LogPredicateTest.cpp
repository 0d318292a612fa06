#include "mcp/tools/LogPredicate.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/text/RegularExpression.h"

namespace qivra::mcp {
namespace {

const platform::LogEntry entry{{}, "alpha", "app.service", "net", 4, "Connection Refused to café"};

TEST(LogPredicate, EvaluatesComparisonsAndConnectives) {
    struct Case {
        const char* text;
        bool matches;
    } cases[] = {
        {"process == \"alpha\"", true},
        {"process = 'alpha'", true},
        {"process != \"alpha\"", false},
        {"process == \"ALPHA\"", false},
        {"messageType == error", true},
        {"messageType == \"error\"", true},
        {"messageType == 16", true},
        {"messageType >= 16", true},
        {"messageType == fault", false},
        {"composedMessage CONTAINS \"refused\"", false},
        {"composedMessage CONTAINS[c] \"refused\"", true},
        {"composedMessage ENDSWITH[d] \"cafe\"", true},
        {"composedMessage ENDSWITH \"cafe\"", false},
        {"composedMessage BEGINSWITH \"Conn\"", true},
        {"composedMessage LIKE \"Conn*to ?af?\"", true},
        {"composedMessage LIKE[c] \"conn*\"", true},
        {"composedMessage MATCHES \"Conn.*caf.\"", true},
        {"composedMessage MATCHES \"Conn\"", false},  // the whole text must match
        {"process IN {\"beta\", \"alpha\"}", true},
        {"process IN[c] {\"ALPHA\"}", true},
        {"subsystem == \"app.service\" AND category == \"net\"", true},
        {"process == \"beta\" OR category == \"net\"", true},
        {"NOT process == \"alpha\"", false},
        {"!(process == \"beta\")", true},
        {"process == \"alpha\" && (messageType == info || messageType == error)", true},
        {"process == \"alpha\" AND messageType == error", true},
        {"TRUEPREDICATE", true},
        {"falsepredicate", false},
    };
    for (const auto& c : cases) {
        auto parsed = LogPredicate::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<LogPredicate>(parsed))
            << c.text << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<LogPredicate>(parsed).matches(entry), c.matches) << c.text;
    }
}

TEST(LogPredicate, MalformedTextIsAnErrorValue) {
    const std::string deep(10'000, '(');
    for (const std::string& text : std::vector<std::string>{
             "(", "process ==", "process == alpha", "colour == \"x\"", "process == \"x",
             "process ~ 1", "process IN \"a\"", "composedMessage MATCHES \"(\"",
             "process == \"a\" garbage", "process CONTAINS[x] \"a\"", deep + "process == \"a\"",
             std::string(2001, ' ')}) {
        const auto parsed = LogPredicate::parse(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text.substr(0, 40);
        EXPECT_FALSE(std::get<std::string>(parsed).empty());
    }
    EXPECT_EQ(std::get<std::string>(LogPredicate::parse(std::string(2001, ' '))),
              "predicate too long (max 2000 chars)");
}

TEST(LogPredicate, TreesFromValuesNeverReadTheirText) {
    const auto tricky = LogPredicate::equals("process", "x\" OR process != \"");
    EXPECT_FALSE(tricky.matches(entry));
    const auto both = LogPredicate::both(LogPredicate::equals("process", "alpha"),
                                         LogPredicate::equals("subsystem", "app.service"));
    EXPECT_TRUE(both.matches(entry));
}

TEST(LogPredicate, ARunawayPatternEndsWithTheStop) {
    auto parsed = LogPredicate::parse("composedMessage MATCHES \"(a+)+b\"");
    ASSERT_TRUE(std::holds_alternative<LogPredicate>(parsed));
    platform::LogEntry slow = entry;
    slow.message = std::string(5000, 'a');
    std::stop_source stop;
    std::jthread timer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    EXPECT_THROW(std::get<LogPredicate>(parsed).matches(slow, stop.get_token()),
                 platform::RegexStopped);
}

}  // namespace
}  // namespace qivra::mcp
