#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/memory/FreedMemory.h"
#include "tests/support/TestTree.h"

namespace qivra::platform {
namespace {

// Kilobytes of `library` resident in this process that are the file's own
// (resident minus the process's copies), over its mappings that cannot be
// written.
long libraryFileResidentKB(const std::string& library) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool counted = false;
    long total = 0;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string perms, offset, device, inode, path;
            fields >> perms >> offset >> device >> inode >> path;
            counted = path == library && perms[1] != 'w';
        } else if (counted && first == "Rss:") {
            long kb = 0;
            fields >> kb;
            total += kb;
        } else if (counted && first == "Anonymous:") {
            long kb = 0;
            fields >> kb;
            total -= kb;
        }
    }
    return total;
}

using PagedSum = std::uint32_t (*)();
using PagedName = const char* (*)(int);
using PagedReads = int (*)();

// The library's pages go out of this process even while another process
// maps them, and what it wrote at load and since stays as it was.
TEST(FreedMemory, LibraryPagesLeaveTheProcessAndComeBackUnchanged) {
    const auto before = mappedLibraries();
    const std::set<std::string> kept(before.begin(), before.end());
    const std::string library =
        std::filesystem::canonical(qivra::testing::inBuildTree(QIVRA_TEST_PAGED_LIBRARY)).string();
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    const auto sum = reinterpret_cast<PagedSum>(::dlsym(handle, "qivraPagedSum"));
    const auto name = reinterpret_cast<PagedName>(::dlsym(handle, "qivraPagedName"));
    const auto reads = reinterpret_cast<PagedReads>(::dlsym(handle, "qivraPagedReads"));
    ASSERT_TRUE(sum && name && reads);
    const std::uint32_t expected = sum();
    ASSERT_GE(libraryFileResidentKB(library), 256);

    // A second process with the same pages in its memory.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds on until the test closes its end of `done`.
        ::close(done[1]);
        const char touched = sum() == expected ? 'y' : 'n';
        [[maybe_unused]] auto written = ::write(ready[1], &touched, 1);
        char end = 0;
        [[maybe_unused]] auto read = ::read(done[0], &end, 1);
        ::_exit(0);
    }
    char touched = 0;
    ASSERT_EQ(::read(ready[0], &touched, 1), 1);
    EXPECT_EQ(touched, 'y');

    releaseLibraryPages(kept);
    EXPECT_EQ(libraryFileResidentKB(library), 0);

    EXPECT_STREQ(name(2), "south");
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(sum(), expected);
    EXPECT_EQ(reads(), 2);

    ::close(done[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const int end : {ready[0], ready[1], done[0]})
        ::close(end);
}

// A module's libraries are the module and those loaded after it; an address
// in no library leaves every one of them.
TEST(FreedMemory, TheLibrariesBeforeAModuleLeaveOutItAndItsOwn) {
    const std::string library =
        std::filesystem::canonical(qivra::testing::inBuildTree(QIVRA_TEST_PAGED_LIBRARY)).string();
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    const void* inModule = ::dlsym(handle, "qivraPagedSum");
    ASSERT_NE(inModule, nullptr);
    const auto mapped = mappedLibraries();
    const auto module = std::find(mapped.begin(), mapped.end(), library);
    ASSERT_NE(module, mapped.end());

    const auto before = librariesLoadedBefore(inModule);
    EXPECT_EQ(before, std::set<std::string>(mapped.begin(), module));
    EXPECT_FALSE(before.contains(library));
    // The library of these functions, linked to the test, came before it.
    Dl_info linked{};
    ASSERT_NE(::dladdr(reinterpret_cast<const void*>(&mappedLibraries), &linked), 0);
    EXPECT_TRUE(before.contains(std::filesystem::canonical(linked.dli_fname).string()));
    const int onTheStack = 0;
    EXPECT_EQ(librariesLoadedBefore(&onTheStack),
              std::set<std::string>(mapped.begin(), mapped.end()));
}

}  // namespace
}  // namespace qivra::platform
