#include "platform/files/BoundedRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

using Status = BoundedRead::Status;

TEST(BoundedReadTest, AppendsWholeFilesAndLeavesTheTextAloneOtherwise) {
    testing::TempFolder root;
    const std::string content(100'000, 'x');
    writeFileAtomically(root / "exact", content);
    writeFileAtomically(root / "empty", "");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);

    std::string text = "head:";
    EXPECT_EQ(appendFileUpTo(root / "exact", content.size(), text), Status::ok);
    EXPECT_EQ(text, "head:" + content);
    EXPECT_EQ(appendFileUpTo(root / "empty", 10, text), Status::ok);
    EXPECT_EQ(text.size(), 5 + content.size());

    text = "kept";
    struct Case {
        const char* name;
        std::size_t limit;
        Status status;
    };
    for (const auto& [name, limit, status] :
         {Case{"exact", content.size() - 1, Status::tooLarge}, Case{"missing", 10, Status::missing},
          Case{"fifo", 10, Status::unreadable}, Case{"", 10, Status::unreadable}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(appendFileUpTo(root / name, limit, text), status);
        EXPECT_EQ(text, "kept");
    }
}

TEST(BoundedReadTest, FilesThatReportNoSizeAreReadToTheEndWithinTheBound) {
    // /proc files say they are empty; their content only shows when read.
    const auto read = readFileUpTo("/proc/self/status", 1024 * 1024);
    ASSERT_TRUE(read.ok());
    EXPECT_NE(read.bytes.find("VmRSS"), std::string::npos);
    EXPECT_EQ(readFileUpTo("/proc/self/status", 16).status, Status::tooLarge);
}

}  // namespace
}  // namespace qivra::platform
