#include "platform/files/WriteAccess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

namespace fs = std::filesystem;

// No file of this process may grow past `bytes` while it lives, and a write
// past it fails with EFBIG rather than ending the process.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

struct Case {
    const char* what;
    // Prepares the folder below the test's own; the probe runs while the
    // object it returns lives.
    std::function<std::shared_ptr<void>(const fs::path& folder)> arrange;
    std::error_code expected;
};

TEST(WriteAccessTest, TellsWhyAFolderTakesNoFileAndLeavesNothingBehind) {
    const Case cases[] = {
        {"a missing folder is made", [](const fs::path&) { return nullptr; }, {}},
        {"a file where the folder should be",
         [](const fs::path& folder) {
             std::ofstream(folder) << "in the way";
             return nullptr;
         },
         std::make_error_code(std::errc::not_a_directory)},
        {"a file-size limit, as a full disk",
         [](const fs::path& folder) {
             fs::create_directory(folder);
             return std::make_shared<ScopedFileSizeLimit>(0);
         },
         std::make_error_code(std::errc::file_too_large)},
    };
    for (const Case& test : cases) {
        testing::TempFolder root;
        const fs::path folder = root / "data" / "store";
        fs::create_directory(root / "data");
        std::error_code failure;
        {
            const auto arranged = test.arrange(folder);
            failure = writeAccessFailure(folder);
        }
        EXPECT_EQ(failure, test.expected) << test.what << ": " << failure.message();
        if (fs::is_directory(folder)) {
            EXPECT_TRUE(fs::is_empty(folder)) << test.what << ": the probe stays behind";
            struct stat info {};
            ::stat(folder.c_str(), &info);
            if (!test.expected) EXPECT_EQ(info.st_mode & 07777, 0700u) << test.what;
        }
    }
}

}  // namespace
}  // namespace qivra::platform
