#include "platform/clipboard/RestorableTypes.h"

#include <gtest/gtest.h>

namespace qivra::platform {
namespace {

using Types = std::vector<std::string>;

// What owners offer for one copy, and the types that keep that content once.
TEST(RestorableTypes, KeepTheContentOnceInTheOwnersOrder) {
    const struct Case {
        const char* copied;
        Types offered;
        Types kept;
    } cases[] = {
        {"nothing", {}, {}},
        {"a browser's text",
         {"TIMESTAMP", "TARGETS", "MULTIPLE", "text/html", "text/_moz_htmlcontext",
          "text/plain;charset=utf-8", "UTF8_STRING", "COMPOUND_TEXT", "TEXT", "STRING",
          "text/plain"},
         {"text/html", "text/plain"}},
        {"text under charset names only",
         {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain;charset=UTF-16"},
         {"text/plain;charset=utf-8"}},
        {"a word processor's rich text",
         {"application/x-openoffice-embed-source-xml", "text/rtf", "application/rtf",
          "text/richtext", "text/html", "UTF8_STRING", "text/plain"},
         {"text/rtf", "application/rtf", "text/richtext", "text/html", "text/plain"}},
        {"a picture in several encodings",
         {"TARGETS", "image/bmp", "image/jpeg", "application/x-qt-image", "image/png",
          "image/tiff"},
         {"image/png"}},
        {"a picture without PNG", {"image/jpeg", "image/bmp"}, {"image/jpeg"}},
        {"a picture with its caption", {"text/plain", "image/png"}, {"text/plain", "image/png"}},
        {"files from a file manager",
         {"TARGETS", "SAVE_TARGETS", "x-special/gnome-copied-files", "text/uri-list", "UTF8_STRING",
          "text/plain"},
         {"x-special/gnome-copied-files", "text/uri-list", "text/plain"}},
        {"a type named twice", {"text/plain", "text/plain"}, {"text/plain"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restorableTypes(c.offered), c.kept) << c.copied;
}

}  // namespace
}  // namespace qivra::platform
