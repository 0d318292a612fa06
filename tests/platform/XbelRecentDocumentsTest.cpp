#include "platform/qt/XbelRecentDocuments.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

TEST(XbelRecentDocuments, ListsFileBookmarksNewestFirst) {
    const std::string xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
  <bookmark href="file:///home/u/old%20notes.txt" added="2024-01-01T10:00:00Z"
            modified="2024-01-01T10:00:00Z" visited="2024-01-01T10:00:00Z"/>
  <bookmark href="https://example.com/page" modified="2025-01-01T10:00:00Z"/>
  <bookmark href="file:///home/u/report.pdf" modified="2024-06-01T10:00:00Z"
            visited="2024-07-01T10:00:00Z">
    <title>Quarterly report</title>
    <info><metadata owner="http://freedesktop.org"><bookmark:applications/></metadata></info>
  </bookmark>
  <bookmark href="file://otherhost/home/u/remote.txt" modified="2026-01-01T10:00:00Z"/>
  <bookmark href="relative.txt" modified="2026-01-01T10:00:00Z"/>
</xbel>)";
    EXPECT_EQ(XbelRecentDocuments::parse(xbel),
              (std::vector<RecentDocument>{{"/home/u/report.pdf", "Quarterly report"},
                                           {"/home/u/old notes.txt", ""}}));
}

TEST(XbelRecentDocuments, RefusesDeclarationsBrokenFilesAndOversizedFiles) {
    const std::string entities = R"(<?xml version="1.0"?>
<!DOCTYPE xbel [<!ENTITY a "file:///etc/passwd">]>
<xbel><bookmark href="&a;" modified="2024"/></xbel>)";
    EXPECT_TRUE(XbelRecentDocuments::parse(entities).empty());
    EXPECT_TRUE(XbelRecentDocuments::parse("<xbel><bookmark href=\"file:///a\"").empty());
    EXPECT_TRUE(XbelRecentDocuments::parse("").empty());

    testing::TempFolder folder;
    const auto file = folder / "recently-used.xbel";
    EXPECT_TRUE(XbelRecentDocuments(file).recentDocuments().empty()) << "missing file";
    std::ofstream(file) << "<xbel><bookmark href=\"file:///tmp/x\"/>"
                        << std::string(XbelRecentDocuments::maxBytes, ' ') << "</xbel>";
    EXPECT_TRUE(XbelRecentDocuments(file).recentDocuments().empty()) << "too large";
    std::ofstream(file, std::ios::trunc) << "<xbel><bookmark href=\"file:///tmp/x\"/></xbel>";
    EXPECT_EQ(XbelRecentDocuments(file).recentDocuments(),
              (std::vector<RecentDocument>{{"/tmp/x", ""}}));
}

}  // namespace
}  // namespace qivra::platform
