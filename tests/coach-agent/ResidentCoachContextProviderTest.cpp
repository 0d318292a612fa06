#include "coach-agent/ResidentCoachContextProvider.h"

#include <gtest/gtest.h>

#include "coach-agent/ProductIdentity.h"
#include "tests/coach-agent/ZovEzivaObservations.h"

namespace qivra {
namespace {

// The resident provider: the product's provider always, the Zov Eziva's
// while another application is observed.
class ResidentProviderTest : public ::testing::Test {
protected:
    struct Answering final : tovira::CoachContextProvider, tovira::CoachLocalActionHandler {
        explicit Answering(std::string name) : name(std::move(name)) {}
        std::string configurationSummary() override { return name + " summary"; }
        std::string manualText() override { return name + " manual"; }
        std::optional<std::string> shortcutInfo(const std::string& shortcut) override {
            if (shortcut == name) return name + " info";
            return std::nullopt;
        }
        std::string recentActivity(int limit) override {
            return name + " activity " + std::to_string(limit);
        }
        std::optional<tovira::CoachLocalActionResult> handleLocalActionRequest(
            const std::string& request) override {
            ++asked;
            if (request.find(name) == std::string::npos && request != "both") return std::nullopt;
            return tovira::CoachLocalActionResult{name, std::nullopt, std::nullopt};
        }
        std::string name;
        int asked = 0;
    };

    std::shared_ptr<Answering> product = std::make_shared<Answering>("product");
    std::shared_ptr<Answering> guide = std::make_shared<Answering>("guide");
    std::optional<GlobalUIObservation> observation;
    ResidentCoachContextProvider resident{ResidentCoachContextProvider::Provider::of(product),
                                          ResidentCoachContextProvider::Provider::of(guide),
                                          [this] { return observation; },
                                          [] { return productBundleIdentifiers("qivra-pro"); }};
};

TEST_F(ResidentProviderTest, AnotherApplicationAddsTheCrossAppSections) {
    EXPECT_EQ(resident.configurationSummary(), "product summary");
    EXPECT_EQ(resident.recentActivity(7), "product activity 7");
    EXPECT_EQ(resident.manualText(), "product manual\n\n--- CROSS-APP GUIDE ---\n\nguide manual");
    for (const auto& own :
         {testing::productControl(), testing::saveButtonIn("Qivra Pro", "QIVRA-PRO"),
          testing::saveButtonIn("qIvRa helper", std::nullopt)}) {
        observation = own;
        EXPECT_FALSE(resident.observesOtherApplication()) << own.appName;
        EXPECT_EQ(resident.configurationSummary(), "product summary");
    }
    observation = testing::saveButtonIn("TextEdit", "org.gnome.TextEditor");
    EXPECT_TRUE(resident.observesOtherApplication());
    EXPECT_EQ(resident.configurationSummary(),
              "product summary\n\n--- CROSS-APP OBSERVATION ---\n\nguide summary");
    EXPECT_EQ(resident.recentActivity(7),
              "product activity 7\n\n--- LIVE CROSS-APP OBSERVATION ---\n\nguide activity 7");
    EXPECT_EQ(resident.shortcutInfo("product"), "product info");
    EXPECT_EQ(resident.shortcutInfo("guide"), "guide info");
    EXPECT_EQ(resident.shortcutInfo("neither"), std::nullopt);
}

TEST_F(ResidentProviderTest, LocalAnswersComeFirstFromWhereTheUserIs) {
    const auto answer = [&](const std::string& request) {
        const auto result = resident.handleLocalActionRequest(request);
        return result ? result->message : "none";
    };
    EXPECT_EQ(answer("both"), "product");
    EXPECT_EQ(guide->asked, 0);  // not needed, not asked
    EXPECT_EQ(answer("guide only"), "guide");
    observation = testing::saveButtonIn("TextEdit", std::nullopt);
    EXPECT_EQ(answer("both"), "guide");
    EXPECT_EQ(answer("product only"), "product");
    EXPECT_EQ(answer("nobody"), "none");
}

}  // namespace
}  // namespace qivra
