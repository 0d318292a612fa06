#include "platform/hash/FileDigest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

// The standard test vectors, and a file of several read pieces checked
// against coreutils' sha1sum.
TEST(FileDigestTest, Sha1OfFilesMatchesTheStandardDigests) {
    testing::TempFolder folder;
    const auto file = folder.path() / "bytes";
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {std::string(1'000'000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& [bytes, digest] : vectors) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(sha1HexOfFile(file), digest);
    }
    std::string large(3 * (1 << 20) + 17, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 % 251);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << large;
    EXPECT_EQ(sha1HexOfFile(file) + "  " + file.string() + "\n",
              testing::commandOutput("sha1sum '" + file.string() + "'"));
    EXPECT_THROW(sha1HexOfFile(folder.path() / "missing"), std::runtime_error);
}

}  // namespace
}  // namespace qivra::platform
