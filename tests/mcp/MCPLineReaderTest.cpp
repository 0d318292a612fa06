#include "mcp/MCPLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qivra::mcp {
namespace {

// Collects what a reader hands on; "!" stands for an over-long line.
struct Recorder {
    explicit Recorder(std::size_t cap = MCPLineReader::maximumLineBytes)
        : reader([this](std::string_view line) { events.emplace_back(line); },
                 [this] { events.emplace_back("!"); }, cap) {}
    std::vector<std::string> events;
    MCPLineReader reader;
};

using Events = std::vector<std::string>;

TEST(MCPLineReader, framesLinesAcrossAndWithinReads) {
    Recorder r;
    r.reader.consume("{\"a\":1}\n{\"b\":2}\n{\"c\"");
    EXPECT_EQ(r.events, (Events{"{\"a\":1}", "{\"b\":2}"}));
    r.reader.consume(":3");
    r.reader.consume("}\r\n");  // CRLF ends a line like LF
    EXPECT_EQ(r.events, (Events{"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"}));
    EXPECT_EQ(r.reader.pendingBytes(), 0u);
}

TEST(MCPLineReader, skipsBlankAndInvalidLinesSilently) {
    Recorder r;
    r.reader.consume("   \n\n\xC3\x28{}\n\t\r\n ping \n");
    EXPECT_EQ(r.events, (Events{"ping"}));
}

TEST(MCPLineReader, dropsALineOverTheCapOnceAndResumesAfterItsNewline) {
    Recorder r(8);
    r.reader.consume("12345678");  // exactly the cap: still kept
    EXPECT_EQ(r.events, Events{});
    EXPECT_EQ(r.reader.pendingBytes(), 8u);
    r.reader.consume("9");  // one past the cap, no newline: dropped
    EXPECT_EQ(r.events, (Events{"!"}));
    EXPECT_TRUE(r.reader.discarding());
    EXPECT_EQ(r.reader.pendingBytes(), 0u);
    r.reader.consume("still the long line");  // skipped, no second report
    r.reader.consume("tail\nnext\npartial");  // the line after the newline counts
    EXPECT_EQ(r.events, (Events{"!", "next"}));
    EXPECT_FALSE(r.reader.discarding());
    r.reader.consume("\n");
    EXPECT_EQ(r.events, (Events{"!", "next", "partial"}));
}

TEST(MCPLineReader, aLineWhoseNewlineComesInTheReadThatPassesTheCapIsKept) {
    Recorder r(8);
    r.reader.consume("1234567");
    r.reader.consume("89abc\n");  // 12 bytes, but the newline came with them
    EXPECT_EQ(r.events, (Events{"123456789abc"}));
}

TEST(MCPLineReader, holdsUpToSixteenMebibytesOfOneLine) {
    Recorder r;
    const std::string chunk(MCPLineReader::readSize, 'x');
    for (std::size_t i = 0; i < 16 * 1024 * 1024 / MCPLineReader::readSize; ++i)
        r.reader.consume(chunk);
    EXPECT_EQ(r.reader.pendingBytes(), 16'777'216u);
    EXPECT_EQ(r.events, Events{});
    r.reader.consume("x");
    EXPECT_EQ(r.events, (Events{"!"}));
}

}  // namespace
}  // namespace qivra::mcp
