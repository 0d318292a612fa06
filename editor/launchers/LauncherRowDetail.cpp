#include "editor/launchers/LauncherRowDetail.h"

#include <array>
#include <cstdio>

namespace qivra::editor {

namespace {

std::string dateDetail(const DateTrigger& date) {
    static constexpr std::array schedules{"Daily", "Weekly", "Monthly"};
    std::string text =
        std::string(schedules.at(static_cast<std::size_t>(date.schedule))) + " at " + date.time;
    if (date.repeatType == RepeatType::times && date.repeatTimes)
        text += ", repeats " + std::to_string(*date.repeatTimes) +
                (*date.repeatTimes == 1 ? " time" : " times");
    if (date.repeatType == RepeatType::forever) text += ", repeats until stopped";
    if (date.repeatType != RepeatType::never && date.repeatDelay)
        text += " every " + *date.repeatDelay + " s";
    return text;
}

std::string applicationDetail(
    const AppTrigger& app, const std::function<std::string(const std::string&)>& applicationName) {
    static constexpr std::array events{"launches", "quits", "comes to the front",
                                       "goes to the background"};
    const std::string name = app.applicationPath.empty() || !applicationName
                                 ? std::string()
                                 : applicationName(app.applicationPath);
    return (name.empty() ? std::string("No application") : name) + " " +
           events.at(static_cast<std::size_t>(app.eventType));
}

std::string deviceDetail(const USBTrigger& usb) {
    std::string device = usb.productName.value_or("");
    if (device.empty()) {
        char ids[32];
        std::snprintf(ids, sizeof ids, "Device %04llx:%04llx",
                      static_cast<unsigned long long>(usb.vendorID & 0xFFFF),
                      static_cast<unsigned long long>(usb.productID & 0xFFFF));
        device = ids;
    }
    return device + (usb.usbType == USBTriggerType::wheel ? ", wheel" : ", button");
}

}  // namespace

std::string launcherRowDetail(
    const TriggerType& trigger,
    const std::function<std::string(const std::string&)>& applicationName) {
    if (const auto* date = std::get_if<DateTrigger>(&trigger)) return dateDetail(*date);
    if (const auto* app = std::get_if<AppTrigger>(&trigger))
        return applicationDetail(*app, applicationName);
    if (const auto* usb = std::get_if<USBTrigger>(&trigger)) return deviceDetail(*usb);
    return {};
}

}  // namespace qivra::editor
