#include "editor/launchers/LauncherRowDetail.h"

#include <gtest/gtest.h>

namespace qivra::editor {
namespace {

// Rows of one kind tell their launchers apart: the time and its repeats, the
// application by name and its event, the device.
TEST(LauncherRowDetail, SummarisesWhatMakesALauncherFire) {
    const auto named = [](const std::string& path) {
        return path == "/usr/share/applications/debian-xterm.desktop" ? std::string("XTerm")
                                                                      : std::string();
    };
    DateTrigger weekly{.schedule = DateScheduleType::weekly, .time = "09:30"};
    weekly.repeatType = RepeatType::times;
    weekly.repeatTimes = 3;
    weekly.repeatDelay = "30";
    DateTrigger forever{.time = "18:00"};
    forever.repeatType = RepeatType::forever;
    const struct {
        TriggerType trigger;
        const char* detail;
    } cases[] = {
        {DateTrigger{.time = "07:05"}, "Daily at 07:05"},
        {weekly, "Weekly at 09:30, repeats 3 times every 30 s"},
        {forever, "Daily at 18:00, repeats until stopped"},
        {AppTrigger{.eventType = AppEventType::activate,
                    .applicationPath = "/usr/share/applications/debian-xterm.desktop"},
         "XTerm comes to the front"},
        {AppTrigger{.eventType = AppEventType::terminate}, "No application quits"},
        {USBTrigger{.productName = "Foot Pedal"}, "Foot Pedal, button"},
        {USBTrigger{.usbType = USBTriggerType::wheel, .vendorID = 0x46d, .productID = 0xc52b},
         "Device 046d:c52b, wheel"},
        {HotkeyTrigger{.keycode = 4}, ""},
        {SystemEventType::wake, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launcherRowDetail(c.trigger, named), c.detail) << c.detail;
}

}  // namespace
}  // namespace qivra::editor
