#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "coach-agent/HelpBookText.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/DesktopApplicationCatalog.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "tests/coach-agent/CoachFixture.h"
#include "tests/support/FakeEnvironment.h"

namespace qivra {
namespace {

using testing::CoachParts;
using testing::TempFolder;
namespace fs = std::filesystem;

void write(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    platform::writeFileAtomically(file, text);
}

std::string refusal(CoachManualLibrary& library, const fs::path& file) {
    try {
        library.addManual(file);
    } catch (const CoachManualLibraryError& error) {
        return error.what();
    }
    return "accepted";
}

class ManualLibraryTest : public ::testing::Test {
protected:
    fs::path folder() const { return root / "Qivra Pro" / "CoachManuals"; }
    TempFolder root;
    std::unique_ptr<CoachParts> parts = std::make_unique<CoachParts>(root.path());
    CoachManualLibrary& library() { return parts->manuals; }
};

TEST_F(ManualLibraryTest, RefusesWhatCannotBeAManual) {
    int changes = 0;
    const auto registration = parts->notifications.observe(
        std::string(qvCoachManualLibraryDidChange), [&](const auto&) { ++changes; });
    write(root / "Guide.PDF", "plain text");
    write(root / "notes.md", "");
    write(root / "blank.md", " \n\t\n");
    write(root / "utf16.txt", std::string("\xFF\xFEh\0i\0", 6));
    write(root / "noext", std::string("\xFF\xFE", 2));
    write(root / "huge.md", std::string(CoachManualLibrary::maximumManualBytes + 1, 'x'));
    EXPECT_EQ(refusal(library(), root / "Guide.PDF"),
              "Unsupported format “PDF import is not supported yet. Export or save as plain text "
              "or Markdown.”. Use .md, .markdown, or .txt.");
    EXPECT_EQ(refusal(library(), root / "notes.md"),
              "Unsupported format “md”. Use .md, .markdown, or .txt.");
    EXPECT_EQ(refusal(library(), root / "blank.md"), "That file appears to be empty.");
    EXPECT_EQ(refusal(library(), root / "utf16.txt"),
              "Unsupported format “txt”. Use .md, .markdown, or .txt.");
    EXPECT_EQ(refusal(library(), root / "noext"),
              "Unsupported format “”. Use .md, .markdown, or .txt.");
    EXPECT_EQ(refusal(library(), root / "missing.md"),
              "Unsupported format “md”. Use .md, .markdown, or .txt.");
    EXPECT_EQ(refusal(library(), root / "huge.md"),
              "That file is too large to use as a manual (2 MB at most).");
    EXPECT_TRUE(library().packages().empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(ManualLibraryTest, StoresCopiesListsThemAndForgetsOnesDeletedOutside) {
    int changes = 0;
    auto registration = parts->notifications.observe(std::string(qvCoachManualLibraryDidChange),
                                                     [&](const auto&) { ++changes; });
    write(root / "Setup Guide.md", "\n\n# Setup\n");
    write(root / "page.html", "<p>tags kept</p>");
    library().addManual(root / "Setup Guide.md");
    library().addManual(root / "Setup Guide.md", "");
    library().addManual(root / "page.html", "Page", "Web");
    ASSERT_EQ(library().packages().size(), 3u);
    const auto first = library().packages()[0];
    EXPECT_EQ(first.title, "Setup Guide");
    EXPECT_EQ(first.sourceLabel, "Setup Guide.md");
    EXPECT_EQ(library().packages()[1].title, "");
    EXPECT_NE(first.storedFileName, library().packages()[1].storedFileName);
    EXPECT_TRUE(CoachManualLibrary::isStoredFileName(first.storedFileName));
    EXPECT_EQ(platform::readWholeFile(folder() / first.storedFileName), "\n\n# Setup\n");
    EXPECT_EQ(platform::readWholeFile(folder() / library().packages()[2].storedFileName),
              "<p>tags kept</p>");
    EXPECT_EQ(changes, 3);
    struct stat info {};
    ASSERT_EQ(::stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const auto manifest =
        nlohmann::json::parse(*platform::readWholeFile(folder() / "manifest.json"));
    ASSERT_EQ(manifest.size(), 3u);
    EXPECT_EQ(manifest[0]["id"], first.id.uuidString());
    EXPECT_TRUE(manifest[0]["addedAt"].is_number());

    // A copy deleted outside is dropped at the next start (whose
    // notification center is a new one).
    fs::remove(folder() / library().packages()[1].storedFileName);
    registration = {};
    parts = std::make_unique<CoachParts>(root.path());
    ASSERT_EQ(library().packages().size(), 2u);
    EXPECT_EQ(library().packages()[0], first);

    library().remove(first);
    EXPECT_FALSE(fs::exists(folder() / first.storedFileName));
    library().remove(first);  // no longer listed: still saves and announces
    EXPECT_EQ(nlohmann::json::parse(*platform::readWholeFile(folder() / "manifest.json")).size(),
              1u);
}

TEST_F(ManualLibraryTest, ManifestEntriesNamingOtherFilesAreDroppedAndNeverDeleted) {
    const auto victim = root / "victim.txt";
    write(victim, "keep me");
    const auto id = platform::Uuid::random().uuidString();
    const auto good = platform::Uuid::random().uuidString() + ".txt";
    write(folder() / good, "good");
    const auto entry = [&id](const std::string& title, const std::string& file) {
        return nlohmann::json{{"id", id},
                              {"title", title},
                              {"sourceLabel", "x"},
                              {"storedFileName", file},
                              {"addedAt", 1.5}};
    };
    auto manifest = nlohmann::json::array();
    manifest.push_back(entry("Bad", "../../victim.txt"));
    manifest.push_back(entry("Lower", platform::lowercased(good)));
    manifest.push_back(entry("Good", good));
    write(folder() / "manifest.json", manifest.dump());
    parts = std::make_unique<CoachParts>(root.path());
    ASSERT_EQ(library().packages().size(), 1u);
    EXPECT_EQ(library().packages()[0].title, "Good");
    CoachManualLibrary::Package forged = library().packages()[0];
    forged.storedFileName = "../../victim.txt";
    library().remove(forged);
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_EQ(library().appendedToManual("M"), "M");

    // One entry without a date makes the whole manifest unreadable.
    auto undated = nlohmann::json::array({entry("T", good)});
    undated[0].erase("addedAt");
    write(folder() / "manifest.json", undated.dump());
    parts = std::make_unique<CoachParts>(root.path());
    EXPECT_TRUE(library().packages().empty());
}

TEST(HelpBookText, OrdersIndexPagesFirstThenNaturally) {
    EXPECT_TRUE(HelpBookText::helpFileBefore("index_fr.html", "about.html"));
    EXPECT_TRUE(HelpBookText::helpFileBefore("Index.html", "aaa.html"));
    EXPECT_TRUE(HelpBookText::helpFileBefore("chapter2.html", "chapter10.html"));
    EXPECT_FALSE(HelpBookText::helpFileBefore("chapter10.html", "chapter2.html"));
    EXPECT_EQ(HelpBookText::strippedMarkup("<html><p>One&nbsp;two</p>\n\n  <b>three</b> <> x<y"),
              "One&nbsp;two three <> x<y");
    EXPECT_EQ(HelpBookText::strippedMarkup(
                  "<page xmlns=\"http://projectmallard.org/1.0/\"><title>Start</title>\n"
                  "<p>Press <key>Ctrl</key>+<key>S</key>.</p></page>"),
              "Start Press Ctrl + S .");
}

// Help books from a fixture freedesktop tree.
class HelpImportTest : public ::testing::Test {
protected:
    HelpImportTest()
        : environment(testing::fakeEnvironment({{"XDG_DATA_HOME", (root / "home").string()},
                                                {"XDG_DATA_DIRS", (root / "system").string()},
                                                {"LANG", "de_DE.UTF-8"},
                                                {"HOME", (root / "h").string()}})),
          catalog(environment),
          manuals(root / "manuals", notifications, clock, catalog) {
        write(root / "system/applications/org.example.Writer.desktop",
              "[Desktop Entry]\nType=Application\nName=Writer\nExec=/opt/writer/bin/writer %U\n"
              "X-GNOME-DocPath=writer-book/index.docbook\n");
        write(root / "system/applications/org.example.Bare.desktop",
              "[Desktop Entry]\nType=Application\nName=Bare/../App\nExec=bare\n");
    }
    fs::path book(const std::string& language) const {
        return root / "system" / "help" / language / "writer-book";
    }
    std::string importedText() {
        const auto& package = manuals.packages().back();
        return *platform::readWholeFile(manuals.libraryDirectory() / package.storedFileName);
    }

    TempFolder root;
    platform::Environment environment;
    platform::DesktopApplicationCatalog catalog;
    platform::VirtualTimeLoop clock;
    platform::NotificationCenter notifications;
    CoachManualLibrary manuals;
};

TEST_F(HelpImportTest, ImportsTheFirstFortyPagesIndexFirstInNaturalOrder) {
    for (int i = 1; i <= 60; ++i)
        write(book("de") / ("chapter" + std::to_string(i) + ".page"),
              "<page><title>Kapitel " + std::to_string(i) + "</title></page>");
    write(book("de") / "index.page", "<page><p>Start &amp; mehr</p></page>");
    write(book("de") / ".hidden.page", "<p>hidden</p>");
    write(book("C") / "index.page", "<p>English</p>");
    fs::create_directories(root / "elsewhere");
    write(root / "elsewhere" / "linked.page", "<p>through a link</p>");
    fs::create_directory_symlink(root / "elsewhere", book("de") / "linked");

    manuals.addManualForApplication("org.example.Writer");
    ASSERT_EQ(manuals.packages().size(), 1u);
    EXPECT_EQ(manuals.packages()[0].title, "Writer Help");
    EXPECT_EQ(manuals.packages()[0].sourceLabel, "Writer");
    const auto text = importedText();
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_EQ(text.find("through a link"), std::string::npos);
    EXPECT_EQ(text.find("English"), std::string::npos);  // the forty were found in German
    // The walk's first forty pages, the index page first, chapters in natural order.
    std::vector<std::string> pages;
    for (std::size_t start = 0;;) {
        const auto end = text.find("\n\n", start);
        pages.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    ASSERT_EQ(pages.size(), 40u);
    const bool hasIndex = pages.front() == "Start &amp; mehr";
    std::vector<int> chapters;
    for (std::size_t i = hasIndex ? 1 : 0; i < pages.size(); ++i) {
        ASSERT_TRUE(pages[i].starts_with("Kapitel ")) << pages[i];
        chapters.push_back(std::stoi(pages[i].substr(8)));
    }
    EXPECT_TRUE(std::is_sorted(chapters.begin(), chapters.end()));

    // By name, ignoring case, and by program: the same book.
    manuals.addManualForApplication("writer");
    EXPECT_EQ(importedText(), text);
    EXPECT_EQ(manuals.packages().back().title, "Writer Help");
}

TEST_F(HelpImportTest, CutsLongBooksAtEightyThousandCharacters) {
    for (int i = 0; i < 4; ++i)
        write(book("C") / ("part" + std::to_string(i) + ".txt"),
              std::string(50'000, static_cast<char>('a' + i)));
    manuals.addManualForApplication("Writer");
    const auto text = importedText();
    EXPECT_EQ(platform::graphemeCount(text), 80'000u);
    EXPECT_EQ(text.find('c'), std::string::npos);  // the third page was never read
}

TEST_F(HelpImportTest, ExplainsMissingApplicationsAndBooks) {
    const auto message = [this](std::string_view name) {
        try {
            manuals.addManualForApplication(name);
        } catch (const CoachManualLibraryError& error) {
            return std::string(error.what());
        }
        return std::string("imported");
    };
    EXPECT_EQ(message("Nope"), "Could not find an application named “Nope”.");
    EXPECT_EQ(message("Writer"),
              "“Writer” does not include a built-in Help book Qivra can import. Add a Markdown or "
              "text manual file instead.");
    write(book("C") / "image.png", "png");
    EXPECT_TRUE(message("Writer").starts_with("“Writer” does not include"));
    // A display name with separators stays one file name in a private folder.
    write(root / "system/help/C/bare/index.md", "Bare help");
    EXPECT_EQ(message("org.example.Bare"), "imported");
    EXPECT_EQ(manuals.packages().back().title, "Bare/../App Help");
    EXPECT_EQ(importedText(), "Bare help");
}

}  // namespace
}  // namespace qivra
