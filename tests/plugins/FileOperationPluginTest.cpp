#include "plugins/files-system/file-operations/FileOperationPlugin.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/linux/PosixProcessRunner.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimTrash.h"
#include "plugins/files-system/file-operations/ArchiveEntryCheck.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;
using Params = AnyCodableMap;
using testing::described;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One entry of a test archive: a file with its content, a folder (name
// ending in "/"), or a symbolic link.
struct ZipEntry {
    std::string name;
    std::string content;
    std::string linkTarget = {};
    mode_t mode = 0;  // 0: 0755 for a folder, 0644 for a file
};

void writeZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
    for (const ZipEntry& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.c_str());
        if (!item.linkTarget.empty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, item.linkTarget.c_str());
        } else if (item.name.ends_with('/')) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, item.mode ? item.mode : 0755);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, item.mode ? item.mode : 0644);
            archive_entry_set_size(entry, static_cast<la_int64_t>(item.content.size()));
        }
        archive_write_header(writer, entry);
        if (!item.content.empty())
            archive_write_data(writer, item.content.data(), item.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

std::vector<std::string> zipEntryNames(const fs::path& path) {
    std::vector<std::string> names;
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    if (archive_read_open_filename(reader, path.c_str(), 10240) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK)
            names.emplace_back(archive_entry_pathname(entry));
    }
    archive_read_free(reader);
    return names;
}

bool isEmptyFolder(const fs::path& folder) {
    return fs::is_empty(folder);
}

class FileOperationPluginTest : public ::testing::Test {
protected:
    PluginResult run(Params data) { return run(plugin, std::move(data)); }
    PluginResult run(FileOperationPlugin& with, Params data) {
        return testing::runOnWorker(loop, [&] { return with.execute(data, {}); }).result;
    }
    std::string home(const std::string& relative) const { return (root / relative).string(); }

    testing::TempFolder root;
    testing::TempFolder trashFolder;
    platform::VirtualTimeLoop loop;
    platform::SimClipboard clipboard{loop};
    platform::SimTrash trash{trashFolder.path()};
    platform::PosixProcessRunner processes;
    FileOperationPlugin plugin{trash, clipboard, processes, root.path(), {1000, 1'000'000}};
    // Keeps no content from the listing: every archive is read a second time to be written.
    FileOperationPlugin readingTwice{
        trash, clipboard, processes, root.path(), {1000, 1'000'000, 0}};
};

TEST_F(FileOperationPluginTest, ResolvesTheOperationFromNamesThenCodes) {
    struct Case {
        Params data;
        std::int64_t code;
    };
    const Case cases[] = {
        {{{"subAction", AnyCodable(" MKDIR ")}}, 4},
        {{{"subAction", AnyCodable("shred")}, {"actionType", AnyCodable(5)}}, 5},
        {{{"operation", AnyCodable("Unzip")}, {"actionType", AnyCodable(1)}}, 6},
        {{{"actionType", AnyCodable("7")}}, 7},
        {{{"actionType", AnyCodable(12)}}, 0},
        {{{"Action", AnyCodable(true)}}, 1},
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileOperationPlugin::resolvedActionType(c.data), c.code);
    EXPECT_EQ(FileOperationPlugin::subAction(42), "copy");
    EXPECT_EQ(FileOperationPlugin::subAction(4), "createDirectory");
}

TEST_F(FileOperationPluginTest, CopiesAndMovesToTheResolvedTarget) {
    writeFile(root / "X/a.txt", "alpha");
    fs::create_directories(root / "Y");
    struct Case {
        Params data;
        std::string result;
    };
    const Case cases[] = {
        {{{"source", AnyCodable("X/a.txt")}, {"destination", AnyCodable("Y/")}},
         "Copied to " + home("Y/a.txt") + "."},
        {{{"source", AnyCodable(home("X/a.txt"))}, {"dest", AnyCodable("~/Y")}},
         "Copied to " + home("Y/a.txt") + "."},
        {{{"source", AnyCodable("X/a.txt")}, {"destination", AnyCodable("X/./a.txt")}},
         "failure: Copy failed: source and destination are the same."},
        {{{"source", AnyCodable(3)},
          {"sourcePath", AnyCodable("X/a.txt")},
          {"destination", AnyCodable("Y/b.txt")}},
         "Copied to " + home("Y/b.txt") + "."},
        {{{"actionType", AnyCodable(1)},
          {"source", AnyCodable("Y/b.txt")},
          {"destination", AnyCodable("X")}},
         "Moved to " + home("X/b.txt") + "."},
        {{{"source", AnyCodable("X/missing")}, {"destination", AnyCodable("Y")}},
         "failure: “" + home("X/missing") + "” was not found."},
        {{{"source", AnyCodable("X/a.txt")}}, "failure: Copy needs a source and a destination."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(described(run(c.data)), c.result);
    EXPECT_EQ(readFile(root / "Y/a.txt"), "alpha");
    EXPECT_FALSE(fs::exists(root / "Y/b.txt"));
    EXPECT_EQ(readFile(root / "X/b.txt"), "alpha");
}

TEST_F(FileOperationPluginTest, NeverClearsATargetThatIsHoldsOrLiesInsideTheSource) {
    writeFile(root / "X/a.txt", "alpha");
    writeFile(root / "X/sub/keep.txt", "kept");
    writeFile(root / "P/dir/f.txt", "file");
    writeFile(root / "P/a.zip", "not really");
    fs::create_hard_link(root / "X/a.txt", root / "X/other-name.txt");
    struct Case {
        Params data;
        std::string result;
    };
    const Case cases[] = {
        {{{"subAction", AnyCodable("rename")},
          {"source", AnyCodable("X/a.txt")},
          {"newName", AnyCodable("a.txt")}},
         "failure: Rename failed: source and destination are the same."},
        {{{"source", AnyCodable("X/a.txt")}, {"destination", AnyCodable("X/other-name.txt")}},
         "failure: Copy failed: source and destination are the same."},
        {{{"source", AnyCodable("X")}, {"destination", AnyCodable("X/sub")}},
         "failure: Copy failed: source and destination are the same."},
        {{{"subAction", AnyCodable("move")},
          {"source", AnyCodable("X/sub/keep.txt")},
          {"destination", AnyCodable(home("X/sub/.."))}},
         "Moved to " + home("X/sub/../keep.txt") + "."},
        {{{"subAction", AnyCodable("symlink")},
          {"source", AnyCodable("P/dir/f.txt")},
          {"destination", AnyCodable("P/dir")}},
         "failure: Symlink failed: source and destination are the same."},
        {{{"subAction", AnyCodable("zip")},
          {"source", AnyCodable("P/a.zip")},
          {"destination", AnyCodable("P/a.zip")}},
         "failure: Compression failed: source and destination are the same."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(described(run(c.data)), c.result);
    EXPECT_EQ(readFile(root / "X/a.txt"), "alpha");
    EXPECT_EQ(readFile(root / "X/keep.txt"), "kept");
    EXPECT_EQ(readFile(root / "P/dir/f.txt"), "file");
    EXPECT_EQ(readFile(root / "P/a.zip"), "not really");
}

TEST_F(FileOperationPluginTest, AFailedReplacementLeavesTheOldTargetWhole) {
    // A pipe cannot be copied, so the copy fails half way.
    writeFile(root / "S/readable.txt", "new");
    ASSERT_EQ(mkfifo((root / "S/pipe").c_str(), 0600), 0);
    writeFile(root / "U", "old target");
    const auto replaced = run({{"source", AnyCodable("S")}, {"destination", AnyCodable("U")}});
    EXPECT_TRUE(described(replaced).starts_with("failure: Copy failed: ")) << described(replaced);
    EXPECT_EQ(readFile(root / "U"), "old target");
    for (const auto& item : fs::directory_iterator(root.path()))
        EXPECT_FALSE(item.path().filename().string().starts_with(".qivra-")) << item.path();
}

TEST_F(FileOperationPluginTest, RenamesTrashesAndCreatesFolders) {
    writeFile(root / "X/a.txt", "alpha");
    writeFile(root / "X/b.txt", "beta");
    EXPECT_EQ(described(run({{"subAction", AnyCodable("rename")},
                             {"source", AnyCodable("X/a.txt")},
                             {"newName", AnyCodable(" b.txt ")}})),
              "Renamed to b.txt.");
    EXPECT_EQ(readFile(root / "X/b.txt"), "alpha");
    EXPECT_EQ(described(run({{"subAction", AnyCodable("rename")},
                             {"source", AnyCodable("X/b.txt")},
                             {"name", AnyCodable("a/b")}})),
              "failure: New name cannot contain a slash. Use Move to put the file in another "
              "folder.");
    EXPECT_EQ(
        described(run({{"subAction", AnyCodable("trash")}, {"source", AnyCodable("X/b.txt")}})),
        "Moved “b.txt” to the Trash.");
    EXPECT_EQ(readFile(trashFolder / "b.txt"), "alpha");
    EXPECT_EQ(trash.trashed(), std::vector<std::string>{home("X/b.txt")});
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(described(run(
                      {{"subAction", AnyCodable("mkdir")}, {"folderPath", AnyCodable("~/x/y/z")}})),
                  "Created the folder " + home("x/y/z") + ".");
    EXPECT_TRUE(fs::is_directory(root / "x/y/z"));
    EXPECT_EQ(described(run({{"subAction", AnyCodable("mkdir")}})),
              "failure: Create Directory needs a folder path.");
}

TEST_F(FileOperationPluginTest, CompressesWithZipAndExpandsBesideTheArchive) {
    writeFile(root / "P/Folder/inner.txt", "inside");
    writeFile(root / "P/-rf/x.txt", "dash");
    fs::create_directories(root / "Q");
    struct Case {
        Params data;
        std::string result;
        fs::path archive;
        std::string firstEntry;
    };
    const Case cases[] = {
        {{{"subAction", AnyCodable("compress")}, {"source", AnyCodable("P/Folder")}},
         "Compressed to " + home("P/Folder.zip") + ".",
         root / "P/Folder.zip",
         "Folder/"},
        {{{"subAction", AnyCodable("compress")},
          {"source", AnyCodable("P/Folder")},
          {"destination", AnyCodable("Q/out")}},
         "Compressed to " + home("Q/out.zip") + ".",
         root / "Q/out.zip",
         "Folder/"},
        {{{"subAction", AnyCodable("compress")},
          {"source", AnyCodable("P/Folder")},
          {"destination", AnyCodable("Q/out.ZIP")}},
         "Compressed to " + home("Q/out.ZIP") + ".",
         root / "Q/out.ZIP",
         "Folder/"},
        {{{"subAction", AnyCodable("compress")},
          {"source", AnyCodable("P/-rf")},
          {"destination", AnyCodable("Q/")}},
         "Compressed to " + home("Q/-rf.zip") + ".",
         root / "Q/-rf.zip",
         "-rf/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(described(run(c.data)), c.result);
        const auto names = zipEntryNames(c.archive);
        ASSERT_FALSE(names.empty()) << c.archive;
        EXPECT_EQ(names.front(), c.firstEntry);
    }
    fs::remove_all(root / "P/Folder");
    EXPECT_EQ(described(run(
                  {{"subAction", AnyCodable("unzip")}, {"source", AnyCodable("P/Folder.zip")}})),
              "Decompressed into " + home("P") + ".");
    EXPECT_EQ(readFile(root / "P/Folder/inner.txt"), "inside");
    EXPECT_EQ(described(run({{"subAction", AnyCodable("unzip")},
                             {"source", AnyCodable("Q/-rf.zip")},
                             {"destination", AnyCodable("R")}})),
              "Decompressed into " + home("R") + ".");
    EXPECT_EQ(readFile(root / "R/-rf/x.txt"), "dash");
}

TEST_F(FileOperationPluginTest, RefusesArchivesWithEntriesThatLeaveTheFolder) {
    struct Case {
        std::vector<ZipEntry> entries;
        std::string blocked;
    };
    const Case cases[] = {
        {{{"ok.txt", "fine"}, {"../evil", "x"}}, "../evil"},
        {{{"ok.txt", "fine"}, {"a/../../evil", "x"}}, "a/../../evil"},
        {{{"/tmp/evil", "x"}}, "/tmp/evil"},
        {{{"root", "", "/"}, {"root/etc/evil", "x"}}, "root"},
        {{{"up", "", "sub/../.."}, {"ok.txt", "fine"}}, "up"},
        {{{"here", "", "."}, {"hop", "", "here/.."}}, "hop"},
        {{{"dir/", ""}, {"dir/link", "", "../x"}, {"dir/link/file", "x"}}, "dir/link/file"},
        {{{"line\nfeed", "x"}}, "line\nfeed"},
    };
    for (const Case& c : cases) {
        writeZip(root / "bad.zip", c.entries);
        fs::create_directories(root / "out");
        EXPECT_EQ(described(run({{"subAction", AnyCodable("decompress")},
                                 {"source", AnyCodable("bad.zip")},
                                 {"destination", AnyCodable("out")}})),
                  "failure: Decompression blocked: unsafe path in archive (" + c.blocked + ")");
        EXPECT_TRUE(isEmptyFolder(root / "out")) << c.blocked;
        fs::remove_all(root / "out");
    }
    EXPECT_FALSE(fs::exists(root.path().parent_path() / "evil"));
}

TEST_F(FileOperationPluginTest, ExpandsLinksThatStayInsideAndStopsAtTheSizeLimit) {
    writeZip(root / "links.zip", {{"./", ""},
                                  {"lib/", ""},
                                  {"lib/libx.so.1", "code"},
                                  {"lib/libx.so", "", "libx.so.1"},
                                  {"lib/top", "", "../top.txt"},
                                  {"top.txt", "top"}});
    for (auto* with : {&plugin, &readingTwice}) {
        EXPECT_EQ(described(run(*with, {{"subAction", AnyCodable("decompress")},
                                        {"source", AnyCodable("links.zip")},
                                        {"destination", AnyCodable("out")}})),
                  "Decompressed into " + home("out") + ".");
        EXPECT_EQ(readFile(root / "out/lib/libx.so"), "code");
        EXPECT_EQ(readFile(root / "out/lib/top"), "top");
        EXPECT_TRUE(fs::is_symlink(root / "out/lib/libx.so"));
        fs::remove_all(root / "out");
    }

    // A bomb: 2 MB of zeros compress to a few kilobytes; the plugin under
    // test allows 1 MB, and the declared size stops it before any byte.
    writeZip(root / "bomb.zip", {{"zeros", std::string(2'000'000, '\0')}});
    EXPECT_LT(fs::file_size(root / "bomb.zip"), 20'000u);
    EXPECT_EQ(described(run({{"subAction", AnyCodable("decompress")},
                             {"source", AnyCodable("bomb.zip")},
                             {"destination", AnyCodable("boom")}})),
              "failure: Decompression failed: the archive would expand to more than 1000000 bytes");
    EXPECT_TRUE(isEmptyFolder(root / "boom"));

    writeFile(root / "junk.zip", "no archive at all");
    EXPECT_TRUE(described(run({{"subAction", AnyCodable("decompress")},
                               {"source", AnyCodable("junk.zip")}}))
                    .starts_with("failure: Decompression failed: could not read archive. "));
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(FileOperationPluginTest, ExpandsOverWhatIsThereWithTheArchivesModesAndNeverThroughALink) {
    testing::ScopedUmask umask(022);
    // zip keeps modes and modification times: an executable the umask narrows, and a
    // read-only folder that still takes its file.
    writeFile(root / "T/Tree/run.sh", "#!/bin/sh\n");
    writeFile(root / "T/Tree/locked/inside.txt", "kept");
    ASSERT_EQ(::chmod((root / "T/Tree/run.sh").c_str(), 0775), 0);
    const timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root / "T/Tree/run.sh").c_str(), times, 0), 0);
    ASSERT_EQ(::chmod((root / "T/Tree/locked").c_str(), 0555), 0);
    ASSERT_EQ(
        described(run({{"subAction", AnyCodable("compress")}, {"source", AnyCodable("T/Tree")}})),
        "Compressed to " + home("T/Tree.zip") + ".");
    // What the target holds already: an old file, a link in a file's place, a link in the
    // place of a folder of the archive.
    writeFile(root / "outside/file.txt", "outside");
    writeFile(root / "R/Tree/locked/inside.txt", "old");
    fs::create_symlink(root / "outside/file.txt", root / "R/Tree/run.sh");
    fs::create_directories(root / "S");
    fs::create_symlink(root / "outside", root / "S/Tree");
    struct Case {
        const char* folder;
        FileOperationPlugin& with;
    };
    for (const Case& c : {Case{"R", plugin}, Case{"S", readingTwice}}) {
        const std::string folder = c.folder;
        SCOPED_TRACE(folder);
        EXPECT_EQ(described(run(c.with, {{"subAction", AnyCodable("decompress")},
                                         {"source", AnyCodable("T/Tree.zip")},
                                         {"destination", AnyCodable(folder)}})),
                  "Decompressed into " + home(folder) + ".");
        const auto tree = root / folder / "Tree";
        EXPECT_FALSE(fs::is_symlink(tree));
        EXPECT_FALSE(fs::is_symlink(tree / "run.sh"));
        EXPECT_EQ(readFile(tree / "run.sh"), "#!/bin/sh\n");
        EXPECT_EQ(modeOf(tree / "run.sh"), 0755u);
        EXPECT_EQ(fs::last_write_time(tree / "run.sh"),
                  fs::last_write_time(root / "T/Tree/run.sh"));
        EXPECT_EQ(readFile(tree / "locked/inside.txt"), "kept");
        EXPECT_EQ(modeOf(tree / "locked"), 0555u);
        ::chmod((tree / "locked").c_str(), 0755);
    }
    EXPECT_EQ(readFile(root / "outside/file.txt"), "outside");
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "outside"), fs::directory_iterator()), 1);

    // Without a folder entry of its own, a link on the way stops the extraction.
    writeZip(root / "flat.zip", {{"Tree/x.txt", "x"}});
    fs::create_directories(root / "U");
    fs::create_symlink(root / "outside", root / "U/Tree");
    EXPECT_EQ(described(run({{"subAction", AnyCodable("decompress")},
                             {"source", AnyCodable("flat.zip")},
                             {"destination", AnyCodable("U")}})),
              "failure: Decompression failed: Cannot extract through symlink Tree");
    EXPECT_FALSE(fs::exists(root / "outside/x.txt"));
    ::chmod((root / "T/Tree/locked").c_str(), 0755);
}

// Modes an archive stores are narrowed by the user's umask, and nothing it
// makes is writable by group or others, whatever the archive says.
TEST_F(FileOperationPluginTest, ExpandedModesFollowTheUmaskAndAreNeverWritableByOthers) {
    writeZip(root / "open.zip", {{"shared/", "", "", 0777},
                                 {"shared/all.txt", "a", "", 0666},
                                 {"shared/tool", "t", "", 0777},
                                 {"implied/inside.txt", "i", "", 0640}});
    const struct {
        mode_t umask;
        mode_t folder, file, tool, implied;
    } cases[] = {
        {077, 0700, 0600, 0700, 0700},
        {022, 0755, 0644, 0755, 0755},
        {000, 0755, 0644, 0755, 0755},
        {027, 0750, 0640, 0750, 0750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        testing::ScopedUmask umask(c.umask);
        for (auto* with : {&plugin, &readingTwice}) {
            fs::remove_all(root / "out");
            ASSERT_EQ(described(run(*with, {{"subAction", AnyCodable("decompress")},
                                            {"source", AnyCodable("open.zip")},
                                            {"destination", AnyCodable("out")}})),
                      "Decompressed into " + home("out") + ".");
            EXPECT_EQ(modeOf(root / "out/shared"), c.folder);
            EXPECT_EQ(modeOf(root / "out/shared/all.txt"), c.file);
            EXPECT_EQ(modeOf(root / "out/shared/tool"), c.tool);
            EXPECT_EQ(modeOf(root / "out/implied"), c.implied) << "a folder of no entry";
            EXPECT_EQ(modeOf(root / "out/implied/inside.txt"), 0640u & ~c.umask);
        }
    }
}

// The free space is read before anything is written: an archive that would
// leave less than 5% of the disk free writes nothing.
TEST_F(FileOperationPluginTest, ExtractionStopsBeforeItWouldLeaveLessThanFivePercentFree) {
    writeZip(root / "big.zip",
             {{"a.bin", std::string(12'000, 'a')}, {"b.bin", std::string(8'000, 'b')}});
    const struct {
        std::optional<platform::DiskSpace> space;
        const char* outcome;
    } cases[] = {
        {platform::DiskSpace{1'000'000, 60'000},
         "failure: Decompression failed: not enough disk space: the archive expands to 20000 "
         "bytes, which would leave less than 5% of the disk free"},
        {platform::DiskSpace{1'000'000, 69'999},
         "failure: Decompression failed: not enough disk space: the archive expands to 20000 "
         "bytes, which would leave less than 5% of the disk free"},
        {platform::DiskSpace{1'000'000, 70'000}, nullptr},
        {std::nullopt, nullptr},  // unknown: nothing to stop for
    };
    for (const auto& c : cases) {
        std::vector<fs::path> asked;
        files::ExtractionLimits limits{1000, 1'000'000};
        limits.diskSpace = [&](const fs::path& folder) {
            asked.push_back(folder);
            return c.space;
        };
        FileOperationPlugin measured{trash, clipboard, processes, root.path(), limits};
        fs::remove_all(root / "out");
        const std::string outcome =
            described(run(measured, {{"subAction", AnyCodable("decompress")},
                                     {"source", AnyCodable("big.zip")},
                                     {"destination", AnyCodable("out")}}));
        EXPECT_EQ(asked, std::vector<fs::path>{root / "out"});
        if (c.outcome) {
            EXPECT_EQ(outcome, c.outcome);
            EXPECT_TRUE(isEmptyFolder(root / "out"));
        } else {
            EXPECT_EQ(outcome, "Decompressed into " + home("out") + ".");
            EXPECT_EQ(fs::file_size(root / "out/a.bin"), 12'000u);
        }
    }
}

TEST_F(FileOperationPluginTest, DescribesAFileInThreeLinesAlsoOnTheClipboard) {
    writeFile(root / "X/a.txt", "12345");
    const auto result = run({{"subAction", AnyCodable("info")}, {"source", AnyCodable("X/a.txt")}});
    const std::string text = described(result);
    EXPECT_TRUE(text.starts_with(home("X/a.txt") + "\nSize: 5 bytes\nModified: ")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(clipboard.content(), text);
    EXPECT_EQ(FileOperationPlugin::infoText("/f", 1, std::nullopt),
              "/f\nSize: 1 byte\nModified: unknown");
    struct Case {
        std::uint64_t bytes;
        std::string text;
    };
    const Case sizes[] = {{0, "Zero KB"},        {999, "999 bytes"},        {1000, "1 KB"},
                          {1500, "2 KB"},        {999'499, "999 KB"},       {999'500, "1 MB"},
                          {1'500'000, "1.5 MB"}, {1'230'000'000, "1.23 GB"}};
    for (const Case& c : sizes)
        EXPECT_EQ(FileOperationPlugin::byteCountText(c.bytes), c.text);
}

TEST(ArchiveEntryCheckTest, JudgesEntriesWhateverTheirOrder) {
    using Kind = files::ArchiveEntry::Kind;
    const std::vector<files::ArchiveEntry> entries{
        {"a/file", Kind::file, "", 0},      {"b", Kind::symlink, "a", 0},
        {"c", Kind::hardlink, "b/file", 0}, {"d", Kind::hardlink, "a/file", 0},
        {"e", Kind::other, "", 0},
    };
    const files::ArchiveEntryCheck check(entries);
    EXPECT_TRUE(check.isSafe(entries[0]));
    EXPECT_TRUE(check.isSafe(entries[1]));
    EXPECT_FALSE(check.isSafe(entries[2]));
    EXPECT_TRUE(check.isSafe(entries[3]));
    EXPECT_FALSE(check.isSafe(entries[4]));
    // A file reached through a link the archive makes later is still blocked.
    const files::ArchiveEntryCheck later(
        {{"b/x", Kind::file, "", 0}, {"b", Kind::symlink, ".", 0}});
    EXPECT_FALSE(later.isSafe({"b/x", Kind::file, "", 0}));
}

}  // namespace
}  // namespace qivra::plugins
