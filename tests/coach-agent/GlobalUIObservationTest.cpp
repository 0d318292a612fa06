#include "engine/GlobalUIObservation.h"

#include <gtest/gtest.h>

namespace qivra {
namespace {

using Source = GlobalUIObservation::Source;
using Lines = std::vector<std::string>;

const platform::TimePoint t0{std::chrono::seconds(1'000'000)};

GlobalUIObservation saveButton() {
    GlobalUIObservation o;
    o.source = Source::pointer;
    o.timestamp = t0;
    o.pointerLocation = {120, 80};
    o.appName = "TextEdit";
    o.bundleIdentifier = "org.example.TextEdit";
    o.role = "AXButton";
    o.title = "Save";
    o.windowTitle = "Untitled";
    o.path = {"TextEdit", "Untitled", "Save"};
    o.frame = platform::ScreenRect{100, 70, 60, 24};
    return o;
}

TEST(HumanizeAXNameTest, SplitsCamelCaseAfterThePrefix) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"AXMenuBarItem", "Menu Bar Item"},
        {"AXStaticText", "Static Text"},
        {"AXCloseButton", "Close Button"},
        {"AXTextField", "Text Field"},
        {"AXUIElement", "UIElement"},  // no blank between two capitals
        {"AX", "AX"},
        {"", ""},
        {"myRole", "my Role"},
        {"AXH1Heading", "H1Heading"},  // digits are neither case
        {"AXÉcranPrincipal", "Écran Principal"},
        {"AXcaféÉté", "café Été"},
        {"AX\xff"
         "Bad",
         "\xff"
         "Bad"},  // invalid bytes are copied, no blank
    };
    for (const auto& [name, words] : cases)
        EXPECT_EQ(humanizeAXName(name), words) << name;
}

TEST(GlobalUIObservationTest, SourceRawValuesRoundTrip) {
    for (const Source source : {Source::pointer, Source::focusedElement})
        EXPECT_EQ(observationSourceFromRawValue(rawValue(source)), source);
    EXPECT_EQ(rawValue(Source::focusedElement), "focusedElement");
    EXPECT_FALSE(observationSourceFromRawValue("Pointer"));
}

// Each row changes the Save button and names what its texts become.
struct TextCase {
    std::string name;
    void (*change)(GlobalUIObservation&);
    std::string displayTitle;
    std::string shortSummary;
    Lines detailLines;
};

TEST(GlobalUIObservationTest, DerivedTexts) {
    const std::vector<TextCase> cases{
        {"save button",
         [](GlobalUIObservation&) {},
         "Save",
         "Pointer is over Save in TextEdit.",
         {"Role: Button", "Window: Untitled"}},
        {"from keyboard focus",
         [](GlobalUIObservation& o) { o.source = Source::focusedElement; },
         "Save",
         "Focused control is Save in TextEdit.",
         {"Role: Button", "Window: Untitled"}},
        {"description before value",
         [](GlobalUIObservation& o) {
             o.title.reset();
             o.elementDescription = "Store it";
             o.value = "1";
         },
         "Store it",
         "Pointer is over Store it in TextEdit.",
         {"Role: Button", "Window: Untitled", "Value: 1"}},
        {"value equal to title has no value line",
         [](GlobalUIObservation& o) { o.value = "Save"; },
         "Save",
         "Pointer is over Save in TextEdit.",
         {"Role: Button", "Window: Untitled"}},
        {"identifier last",
         [](GlobalUIObservation& o) {
             o.title.reset();
             o.identifier = "saveButton";
         },
         "saveButton",
         "Pointer is over saveButton in TextEdit.",
         {"Role: Button", "Window: Untitled", "Identifier: saveButton"}},
        {"unreadable role and nothing else",
         [](GlobalUIObservation& o) {
             o.role = "AXUIElement";
             o.title.reset();
             o.windowTitle.reset();
         },
         "UIElement",
         "Pointer is over UIElement in TextEdit.",
         {"Role: UIElement"}},
        {"every line",
         [](GlobalUIObservation& o) {
             o.role = "AXTextField";
             o.subrole = "AXSearchField";
             o.title = "Find";
             o.value = "invoice";
             o.identifier = "search";
             o.help = "Searches the document.";
         },
         "Find",
         "Pointer is over Find in TextEdit.",
         {"Role: Text Field", "Subrole: Search Field", "Window: Untitled", "Value: invoice",
          "Identifier: search", "Help: Searches the document."}},
        {"empty texts count as absent",
         [](GlobalUIObservation& o) {
             o.title = "";
             o.subrole = "";
             o.windowTitle = "";
             o.elementDescription = "Keep";
         },
         "Keep",
         "Pointer is over Keep in TextEdit.",
         {"Role: Button"}},
    };
    for (const auto& c : cases) {
        GlobalUIObservation o = saveButton();
        c.change(o);
        EXPECT_EQ(o.displayTitle(), c.displayTitle) << c.name;
        EXPECT_EQ(o.shortSummary(), c.shortSummary) << c.name;
        EXPECT_EQ(o.detailLines(), c.detailLines) << c.name;
    }
}

TEST(GlobalUIObservationTest, SubroleLabelOnlyForAPresentSubrole) {
    GlobalUIObservation o = saveButton();
    EXPECT_FALSE(o.subroleLabel());
    o.subrole = "AXSecureTextField";
    EXPECT_EQ(o.subroleLabel(), "Secure Text Field");
    EXPECT_EQ(o.roleLabel(), "Button");
}

TEST(GlobalUIObservationTest, EqualityTakesTheTimestampButTheFingerprintDoesNot) {
    const GlobalUIObservation first = saveButton();
    GlobalUIObservation later = first;
    later.timestamp = t0 + std::chrono::seconds(1);
    later.pointerLocation = {130, 85};
    later.source = Source::focusedElement;
    later.help = "Saves the document.";
    later.frame.reset();
    EXPECT_NE(first, later);
    EXPECT_EQ(first.verbalElementFingerprint(), later.verbalElementFingerprint());
    EXPECT_EQ(first.verbalElementFingerprint(),
              "TextEdit|org.example.TextEdit|AXButton||Save||||Untitled|TextEdit>Untitled>Save");

    GlobalUIObservation typed = first;
    typed.value = "x";
    EXPECT_NE(first.verbalElementFingerprint(), typed.verbalElementFingerprint());
    GlobalUIObservation same = first;
    EXPECT_EQ(first, same);
}

TEST(GlobalUIObservationTest, NarrationEndsWithTheRoleOrTheHelp) {
    GlobalUIObservation o = saveButton();
    EXPECT_EQ(o.verbalNarrationText(), "Pointer is over Save in TextEdit. It looks like a button.");
    o.role = "AXMenuBarItem";
    o.help = "Saves the document.";
    EXPECT_EQ(o.verbalNarrationText(),
              "Pointer is over Save in TextEdit. It looks like a menu bar item. Saves the "
              "document.");
}

}  // namespace
}  // namespace qivra
