#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimScreenCapture.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/time/Clock.h"

namespace qivra::test {

// The one simulated desktop of the screen tools' tests: applications, their
// windows in the window server's list, their element trees, the displays and
// a framebuffer painted from the windows.
//
// Alpha (pid 101, "org.example.Alpha") is in front with a main window
// (id 11, layer 0) holding a toolbar, a "Save" button, a password field whose
// value is the sentinel below, a search field, a text area, and a group that
// closes a cycle back onto its window; its menu bar has File → Open…, Save…,
// Export → PDF. Beta (pid 102) has a window "Report" (id 12). Gamma (pid 103)
// is an accessory with a floating palette (layer 3, id 13); a transparent
// overlay (alpha 0, layer 25, id 14) belongs to "Notifier"; a "Confirm"
// dialog (layer 8, id 15) of Beta has "OK" and "Cancel" buttons. One display
// of 1280 × 800.
struct SimDesktop {
    static constexpr const char* secret = "hunter2-sentinel";
    static constexpr std::int32_t alpha = 101, beta = 102, gamma = 103;

    static nlohmann::json fixture();

    // `clock` dates elements that appear later; none: all are there.
    explicit SimDesktop(const nlohmann::json& desktop = fixture(),
                        const platform::Clock* clock = nullptr)
        : workspace(platform::SimWorkspace::fromFixture(desktop)),
          accessibility(platform::SimAccessibility::fromFixture(desktop["accessibility"], clock)),
          windows(platform::SimWindowServer::fromFixture(desktop["windows"])),
          capture(std::make_unique<platform::SimScreenCapture>(*windows)) {}

    std::unique_ptr<platform::SimWorkspace> workspace;
    std::unique_ptr<platform::SimAccessibility> accessibility;
    std::unique_ptr<platform::SimWindowServer> windows;
    std::unique_ptr<platform::SimScreenCapture> capture;
    platform::SimScreen screen;
};

inline nlohmann::json SimDesktop::fixture() {
    using nlohmann::json;
    const json button = {
        {"id", "save"}, {"role", "AXButton"}, {"title", "Save"}, {"frame", {20, 60, 80, 24}}};
    const json mainWindow = {
        {"id", "alpha-main"},
        {"role", "AXWindow"},
        {"title", "Main"},
        {"frame", {0, 30, 800, 600}},
        {"children",
         {{{"id", "toolbar"},
           {"role", "AXToolbar"},
           {"children",
            {button,
             {{"id", "open"},
              {"role", "AXButton"},
              {"title", "Open"},
              {"frame", {110, 60, 80, 24}}}}}},
          {{"id", "password"},
           {"role", "AXTextField"},
           {"subrole", "AXSecureTextField"},
           {"title", "Password"},
           {"value", secret},
           {"frame", {20, 100, 200, 24}}},
          {{"id", "search"},
           {"role", "AXTextField"},
           {"subrole", "AXSearchField"},
           {"title", "Search"},
           {"value", "hunter"},
           {"description", "Find in page"},
           {"identifier", "search-box"},
           {"frame", {240, 100, 200, 24}}},
          {{"id", "notes"},
           {"role", "AXTextArea"},
           {"value", "Meeting notes"},
           {"frame", {20, 140, 400, 200}}},
          {{"id", "loop"}, {"role", "AXGroup"}, {"children", {{{"ref", "alpha-main"}}}}}}}};
    const json menuBar = {
        {"id", "alpha-bar"},
        {"role", "AXMenuBar"},
        {"children",
         {{{"id", "file"},
           {"role", "AXMenuBarItem"},
           {"title", "File"},
           {"children",
            {{{"id", "file-menu"},
              {"role", "AXMenu"},
              {"children",
               {{{"id", "open-item"}, {"role", "AXMenuItem"}, {"title", "Open…"}},
                {{"id", "save-item"}, {"role", "AXMenuItem"}, {"title", "Save…"}},
                {{"id", "export"},
                 {"role", "AXMenuItem"},
                 {"title", "Export"},
                 {"children",
                  {{{"id", "export-menu"},
                    {"role", "AXMenu"},
                    {"children",
                     {{{"id", "pdf"}, {"role", "AXMenuItem"}, {"title", "PDF"}}}}}}}}}}}}}},
          {{"id", "edit"}, {"role", "AXMenuBarItem"}, {"title", "Edit"}}}}};
    const json confirm = {{"id", "confirm"},
                          {"role", "AXWindow"},
                          {"subrole", "AXDialog"},
                          {"title", "Confirm"},
                          {"frame", {400, 300, 300, 150}},
                          {"children",
                           {{{"id", "cancel"}, {"role", "AXButton"}, {"title", "Cancel"}},
                            {{"id", "ok"}, {"role", "AXButton"}, {"title", "OK"}}}}};
    return {{"front", alpha},
            {"apps",
             {{{"pid", alpha}, {"id", "org.example.Alpha"}, {"name", "Alpha"}, {"launched", 10}},
              {{"pid", beta}, {"id", "org.example.Beta"}, {"name", "Beta"}, {"launched", 20}},
              {{"pid", gamma},
               {"id", "org.example.Gamma"},
               {"name", "Gamma"},
               {"policy", "accessory"},
               {"launched", 30}},
              {{"pid", 104},
               {"id", "org.example.Notifier"},
               {"name", "Notifier"},
               {"policy", "prohibited"},
               {"launched", 40}}}},
            {"accessibility",
             {{"trusted", true},
              {"applications",
               {{{"pid", alpha},
                 {"focusedWindow", "alpha-main"},
                 {"windows", nlohmann::json::array({mainWindow})},
                 {"menuBar", menuBar}},
                {{"pid", beta},
                 {"windows",
                  {confirm,
                   {{"id", "report"},
                    {"role", "AXWindow"},
                    {"title", "Report"},
                    {"frame", {600, 100, 500, 400}}}}}},
                {{"pid", gamma},
                 {"windows",
                  {{{"id", "palette"},
                    {"role", "AXWindow"},
                    {"title", "Palette"},
                    {"frame", {900, 40, 200, 300}}}}}}}}}},
            {"windows",
             {{{"id", 15},
               {"owner", "Beta"},
               {"pid", beta},
               {"title", "Confirm"},
               {"layer", 8},
               {"frame", {400, 300, 300, 150}},
               {"colour", {240, 240, 240}}},
              {{"id", 14},
               {"owner", "Notifier"},
               {"pid", 104},
               {"title", "Banner"},
               {"layer", 25},
               {"alpha", 0.0},
               {"frame", {1000, 40, 260, 80}}},
              {{"id", 13},
               {"owner", "Gamma"},
               {"pid", gamma},
               {"title", "Palette"},
               {"layer", 3},
               {"frame", {900, 40, 200, 300}},
               {"colour", {0, 0, 255}}},
              {{"id", 11},
               {"owner", "Alpha"},
               {"pid", alpha},
               {"title", "Main"},
               {"layer", 0},
               {"alpha", 1.0},
               {"frame", {0, 30, 800, 600}},
               {"colour", {255, 0, 0}}},
              {{"id", 12},
               {"owner", "Beta"},
               {"pid", beta},
               {"title", "Report"},
               {"frame", {600, 100, 500, 400}},
               {"colour", {0, 160, 0}}}}}};
}

}  // namespace qivra::test
