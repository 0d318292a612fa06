#include <gtest/gtest.h>

#include "models/keys/KeyCodeMap.h"
#include "models/launchers/Launcher.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readFailure;
using testing::readJson;
using testing::rewritten;

TEST(DateTriggerTest, OptionalFieldsAndRequiredKeys) {
    const std::string weekly =
        R"({"days":[2,4,6],"overdueAction":1,"repeatDelay":"30","repeatTimes":3,"repeatType":1,"schedule":1,"time":"08:15"})";
    EXPECT_EQ(rewritten<DateTrigger>(weekly), Json::parse(weekly));
    const std::string daily = R"({"overdueAction":0,"repeatType":0,"schedule":0,"time":"12:00"})";
    EXPECT_EQ(rewritten<DateTrigger>(daily), Json::parse(daily));
    EXPECT_EQ(readJson<DateTrigger>(
                  R"({"days":[],"overdueAction":0,"repeatType":0,"schedule":1,"time":"1"})")
                  .days,
              std::vector<std::int64_t>{});
    EXPECT_EQ(readFailure<DateTrigger>(R"({"overdueAction":0,"schedule":0,"time":"12:00"})"),
              R"(repeatType: No value associated with key "repeatType".)");
    EXPECT_EQ(
        readFailure<DateTrigger>(R"({"overdueAction":3,"repeatType":0,"schedule":0,"time":"1"})"),
        "overdueAction: Cannot initialize DateOverdueAction from invalid Int value 3");
}

TEST(LauncherTest, EveryTriggerCaseRoundTrips) {
    for (
        const char* trigger : {
            R"({"hotkey":{"_0":{"keycode":40,"modifiers":1179648,"releaseOnly":true,"repeatEnabled":false}}})",
            R"({"date":{"_0":{"overdueAction":2,"repeatType":2,"repeatDelay":"60","schedule":2,"days":[1,15],"time":"23:59"}}})",
            R"({"application":{"_0":{"applicationPath":"/Applications/Mail.app","eventType":3}}})",
            R"({"system":{"_0":2}})",
            R"({"context":{"_0":1}})",
            R"({"context":{"_0":0}})",
            R"({"usbDevice":{"_0":{"productID":2,"usbType":1,"vendorID":1,"params":{},"cookie":7,"modifiers":0,"productName":"Pad"}}})",
            R"({"usbDevice":{"_0":{"productID":2,"usbType":0,"vendorID":1}}})",
            R"({"calendarChange":{"_0":1}})",
            R"({"networkChange":{"_0":0}})",
        }) {
        const std::string launcher =
            std::string(R"({"id":{"rawValue":4},"trigger":)") + trigger + "}";
        SCOPED_TRACE(launcher);
        EXPECT_EQ(rewritten<Launcher>(launcher), Json::parse(launcher));
    }
    const Launcher wake = readJson<Launcher>(
        R"({"id":{"rawValue":1},"trigger":{"system":{"_0":2}},"editorRect":null})");
    EXPECT_EQ(std::get<SystemEventType>(wake.trigger), SystemEventType::wake);
    EXPECT_FALSE(wake.editorRect);
    EXPECT_EQ(
        std::get<ContextTriggerMode>(
            readJson<Launcher>(R"({"id":{"rawValue":1},"trigger":{"context":{"_0":1},"note":{}}})")
                .trigger),
        ContextTriggerMode::any);
}

TEST(LauncherTest, MalformedTriggersFailWithTheirReason) {
    struct Case {
        const char* trigger;
        const char* message;
    };
    for (const auto& [trigger, message] : std::initializer_list<Case>{
             {R"({"system":{"_0":1},"context":{"_0":1}})",
              "trigger: Invalid number of keys found, expected one."},
             {R"({"keyboard":{"_0":1}})", "trigger: Invalid number of keys found, expected one."},
             {R"({"context":{"_0":2}})",
              "trigger.context._0: Cannot initialize ContextTriggerMode from invalid Int value 2"},
             {R"({"application":{"_0":{"applicationPath":"/A.app","eventType":4}}})",
              "trigger.application._0.eventType: Cannot initialize AppEventType from invalid Int "
              "value 4"},
             {R"({"system":{}})", R"(trigger.system._0: No value associated with key "_0".)"},
             {R"({"system":2})",
              "trigger.system: Expected to decode dictionary but found number instead."},
         }) {
        EXPECT_EQ(readFailure<Launcher>(std::string(R"({"id":{"rawValue":1},"trigger":)") +
                                        trigger + "}"),
                  message);
    }
    EXPECT_EQ(readFailure<Launcher>(R"({"id":{"rawValue":1}})"),
              R"(trigger: No value associated with key "trigger".)");
}

TEST(LauncherTest, RawEnumerationsKeepTheirNumbers) {
    EXPECT_EQ(coding::toRaw(ContextTriggerMode::any), 1);
    EXPECT_EQ(coding::toRaw(ContextTriggerMode::specific), 0);
    EXPECT_EQ(coding::fromRaw<ContextTriggerMode>(2), std::nullopt);
    EXPECT_EQ(coding::fromRaw<AppEventType>(3), AppEventType::deactivate);
    EXPECT_EQ(coding::fromRaw<NetworkTriggerType>(2), std::nullopt);
}

TEST(LauncherTest, MenuDisplayNames) {
    const KeyCodeMap keys(std::make_shared<platform::SimulatedKeyboardLayout>());
    HotkeyTrigger hotkey{.keycode = 40, .modifiers = ModifierFlag::command | ModifierFlag::shift};
    hotkey.releaseOnly = true;
    EXPECT_EQ(menuDisplayName(hotkey, keys), "Ctrl+Shift+K (key up)");
    const HotkeyTrigger packed{.keycode = KeyCodeMap::combine(40, ModifierFlag::command)};
    EXPECT_EQ(menuDisplayName(packed, keys), "Ctrl+K (key down)");
    EXPECT_EQ(menuDisplayName(HotkeyTrigger{.keycode = 122}, keys), "F1 (key down)");

    struct Case {
        TriggerType trigger;
        const char* label;
    };
    for (const auto& [trigger, label] : std::initializer_list<Case>{
             {DateTrigger{}, "Date/Time"},
             {AppTrigger{}, "Application"},
             {SystemEventType::boot, "After Startup"},
             {SystemEventType::sleep, "Before Sleep"},
             {SystemEventType::wake, "After Wake From Sleep"},
             {SystemEventType::shutdown, "Before Shutdown"},
             {ContextTriggerMode::any, "At Each Activation"},
             {ContextTriggerMode::specific, "At First Activation"},
             {USBTrigger{}, "USB Device"},
             {CalendarTriggerType::calendar, "Any Calendar Changed"},
             {CalendarTriggerType::toDo, "Any To Do Changed"},
             {CalendarTriggerType::event, "Any Event Changed"},
             {NetworkTriggerType::gained, "Gained Access"},
             {NetworkTriggerType::lost, "Lost Access"},
         }) {
        EXPECT_EQ(menuDisplayName(trigger, keys), label);
    }
}

}  // namespace
}  // namespace qivra
