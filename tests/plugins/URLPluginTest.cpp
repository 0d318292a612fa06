#include "plugins/input-text-scripts/URLPlugin.h"

#include <gtest/gtest.h>

#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using Params = AnyCodableMap;

class URLPluginTest : public ::testing::Test {
protected:
    URLPluginTest() {
        workspace.install({"com.example.Mailer", "Mailer", "/Applications/Mailer.app", 0});
        workspace.install({"org.mozilla.firefox", "Firefox", "/Applications/Firefox.app", 0});
    }
    PluginResult run(const Params& data) {
        return testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result;
    }

    platform::VirtualTimeLoop loop;
    platform::SimWorkspace workspace;
    URLPlugin plugin{workspace, loop};
};

TEST_F(URLPluginTest, BuildsTheAddressOrMailURLTheParametersAskFor) {
    struct Case {
        Params data;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {{{"url", AnyCodable("  https://example.com/a b  ")}}, "https://example.com/a%20b"},
        {{{"Path", AnyCodable("file:///tmp/x")}}, "file:///tmp/x"},
        {{{"actionType", AnyCodable(2)},
          {"address", AnyCodable("a&b@x.org")},
          {"subject", AnyCodable("a+b")}},
         "mailto:a%26b@x.org?subject=a%2Bb"},
        {{{"actionType", AnyCodable(2)},
          {"to", AnyCodable("me@x.org")},
          {"body", AnyCodable("1=1? #yes")}},
         "mailto:me@x.org?body=1%3D1%3F%20%23yes"},
        // The recipient falls back to "url" only when there is no "address".
        {{{"actionType", AnyCodable(2)}, {"url", AnyCodable("mailto:me@x.org")}},
         "mailto:me@x.org"},
        {{{"actionType", AnyCodable(2)},
          {"url", AnyCodable("me@x.org")},
          {"address", AnyCodable(" ")}},
         std::nullopt},
        // An empty subject hides a "Subject".
        {{{"Action", AnyCodable(2)},
          {"to", AnyCodable("me@x.org")},
          {"subject", AnyCodable("")},
          {"Subject", AnyCodable("hidden")}},
         "mailto:me@x.org"},
        {{{"subAction", AnyCodable("mail")}, {"to", AnyCodable("me@x.org")}}, "mailto:me@x.org"},
        {{{"actionType", AnyCodable(1)},
          {"subAction", AnyCodable("mail")},
          {"url", AnyCodable("https://x.org")}},
         "https://x.org"},
        {{{"subAction", AnyCodable("Mail")}, {"url", AnyCodable("https://x.org")}},
         "https://x.org"},
        {{{"url", AnyCodable("example.com")}}, std::nullopt},
        {{{"url", AnyCodable("example.com:8080/x")}}, std::nullopt},
        {{{"actionType", AnyCodable(7)}, {"url", AnyCodable("https://x.org")}}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLPlugin::resolvedURL(c.data), c.url) << "case " << &c - cases;
}

TEST_F(URLPluginTest, ValidationNamesWhatIsWrong) {
    const std::pair<Params, std::optional<std::string>> cases[] = {
        {{}, "Enter the URL to open, for example https://example.com"},
        {{{"url", AnyCodable("example.com")}},
         "The address \"example.com\" has no scheme. Type the full address, for example "
         "https://example.com"},
        {{{"url", AnyCodable("example.com:8080/x")}},
         "The address \"example.com:8080/x\" has no scheme. Type the full address, for example "
         "https://example.com:8080/x"},
        {{{"url", AnyCodable("a b")}}, "The address \"a b\" isn't correct."},
        {{{"url", AnyCodable("localhost:8080")}}, std::nullopt},
        {{{"actionType", AnyCodable(7)}},
         "Unknown URL command 7. Choose Open URL or Create Mail from the menu."},
        {{{"actionType", AnyCodable(2)}}, "Enter the recipient's email address in the To field."},
        {{{"url", AnyCodable("https://x.org")}, {"application", AnyCodable("Nowhere")}},
         "The application \"Nowhere\" can't be found. Choose it again with Browse…, or leave the "
         "Open with field empty to use the default browser."},
        {{{"actionType", AnyCodable(2)},
          {"to", AnyCodable("me@x.org")},
          {"appPath", AnyCodable("com.example.Missing")}},
         "The application \"com.example.Missing\" can't be found. Choose it again with Browse…, "
         "or leave the Open with field empty to use the default mail app."},
        // A browser is no mail application: it is left out, not looked for.
        {{{"actionType", AnyCodable(2)},
          {"to", AnyCodable("me@x.org")},
          {"application", AnyCodable("/Applications/Chromium Web.app")}},
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plugin.validate(c.first), c.second) << "case " << &c - cases;
}

TEST_F(URLPluginTest, OpensWithTheDefaultHandlerOrTheChosenApplication) {
    EXPECT_EQ(run({{"url", AnyCodable("https://x.org/?q=1")}}), PluginResult::success());
    EXPECT_EQ(run({{"url", AnyCodable("localhost:8080")}}),
              PluginResult::failure(
                  "No application on this computer can open localhost: addresses (no desktop "
                  "entry handles x-scheme-handler/localhost). Check the URL, "
                  "or install or choose an application to open it with."));
    EXPECT_EQ(run({{"url", AnyCodable("a b")}}),
              PluginResult::failure("The address \"a b\" isn't correct."));
    EXPECT_EQ(workspace.openedURLs(), std::vector<std::string>{"https://x.org/?q=1"});

    // Mail with a browser chosen: the default mail application opens it.
    EXPECT_EQ(run({{"actionType", AnyCodable(2)},
                   {"to", AnyCodable("me@x.org")},
                   {"application", AnyCodable("Firefox")}}),
              PluginResult::success());
    EXPECT_EQ(workspace.openedURLs().back(), "mailto:me@x.org");
    // A chosen application is started with the address as its one target.
    EXPECT_EQ(run({{"actionType", AnyCodable(2)},
                   {"to", AnyCodable("me@x.org")},
                   {"application", AnyCodable("Mailer")}}),
              PluginResult::success());
    EXPECT_EQ(workspace.calls().back(), "open /Applications/Mailer.app mailto:me@x.org");
    const auto mailer = workspace.runningApplications().back();
    EXPECT_EQ(mailer.bundleIdentifier, "com.example.Mailer");
    EXPECT_EQ(run({{"url", AnyCodable("https://x.org")},
                   {"application", AnyCodable("org.mozilla.firefox")}}),
              PluginResult::success());
    EXPECT_EQ(workspace.calls().back(), "open /Applications/Firefox.app https://x.org");

    workspace.setURLHandler("mailto", false);
    EXPECT_EQ(run({{"actionType", AnyCodable(2)}, {"to", AnyCodable("me@x.org")}}),
              PluginResult::failure(
                  "No application on this computer can open mailto: addresses (no desktop "
                  "entry handles x-scheme-handler/mailto). Check the URL, "
                  "or install or choose an application to open it with."));
}

}  // namespace
}  // namespace qivra::plugins
