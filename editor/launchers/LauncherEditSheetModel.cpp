#include "editor/launchers/LauncherEditSheetModel.h"

#include <array>

#include "engine/TriggerRuntime.h"
#include "models/Overloaded.h"

namespace qivra::editor {

namespace {

// The case names as the data model spells them, by stored number.
template <std::size_t N>
std::string caseName(const std::array<const char*, N>& names, int value) {
    return value >= 0 && value < static_cast<int>(N) ? names[static_cast<std::size_t>(value)] : "";
}
std::string caseName(DateScheduleType value) {
    return caseName(std::array{"daily", "weekly", "monthly"}, static_cast<int>(value));
}
std::string caseName(AppEventType value) {
    return caseName(std::array{"launch", "terminate", "activate", "deactivate"},
                    static_cast<int>(value));
}
std::string caseName(SystemEventType value) {
    return caseName(std::array{"boot", "sleep", "wake", "shutdown"}, static_cast<int>(value));
}
std::string caseName(ContextTriggerMode value) {
    return value == ContextTriggerMode::any ? "any" : "specific";
}
std::string caseName(USBTriggerType value) {
    return caseName(std::array{"button", "wheel"}, static_cast<int>(value));
}
std::string caseName(CalendarTriggerType value) {
    return caseName(std::array{"calendar", "toDo", "event"}, static_cast<int>(value));
}
std::string caseName(NetworkTriggerType value) {
    return caseName(std::array{"gained", "lost"}, static_cast<int>(value));
}

struct Summary {
    std::string title;
    std::string detail;
};

Summary summaryOf(const TriggerType& trigger) {
    return std::visit(
        Overloaded{[](const HotkeyTrigger&) {
                       return Summary{"Keyboard Event", {}};
                   },
                   [](const DateTrigger& date) {
                       return Summary{"Schedule Trigger", "Schedule: " + caseName(date.schedule) +
                                                              "\nTime: " + date.time};
                   },
                   [](const AppTrigger& app) {
                       return Summary{"Application Event", "Event: " + caseName(app.eventType) +
                                                               "\nApp: " + app.applicationPath};
                   },
                   [](SystemEventType event) {
                       return Summary{"System Event", "Event: " + caseName(event)};
                   },
                   [](ContextTriggerMode mode) {
                       return Summary{"Context Trigger", "Mode: " + caseName(mode)};
                   },
                   [](const USBTrigger& usb) {
                       return Summary{"USB Device",
                                      "Type: " + caseName(usb.usbType) +
                                          "\nProduct: " + usb.productName.value_or("Unknown")};
                   },
                   [](CalendarTriggerType type) {
                       return Summary{"Calendar Event", "Type: " + caseName(type)};
                   },
                   [](NetworkTriggerType type) {
                       return Summary{"Network Event", "Type: " + caseName(type)};
                   }},
        trigger);
}

}  // namespace

LauncherEditSheetModel::LauncherEditSheetModel(Dependencies dependencies, Launcher launcher,
                                               QObject* parent)
    : QObject(parent),
      onSave_(std::move(dependencies.onSave)),
      dismiss_(std::move(dependencies.dismiss)),
      launcher_(std::move(launcher)) {
    if (const auto* hotkey = std::get_if<HotkeyTrigger>(&launcher_.trigger)) {
        values_ = HotkeyFormValues::from(*hotkey);
        form_ = std::make_unique<HotkeyTriggerFormModel>(
            HotkeyTriggerFormModel::bind(values_), dependencies.keys, dependencies.recorderKeys,
            dependencies.recording, dependencies.alerts);
    }
}

QString LauncherEditSheetModel::summaryTitle() const {
    return QString::fromStdString(summaryOf(launcher_.trigger).title);
}

QString LauncherEditSheetModel::summaryDetail() const {
    return QString::fromStdString(summaryOf(launcher_.trigger).detail);
}

QString LauncherEditSheetModel::summaryNote() const {
    return QString::fromStdString(
        TriggerRuntime::unavailableReason(launcher_.trigger).value_or(""));
}

Launcher LauncherEditSheetModel::edited() const {
    Launcher launcher = launcher_;
    if (isHotkey()) launcher.trigger = values_.trigger();
    return launcher;
}

void LauncherEditSheetModel::save() {
    const Launcher launcher = edited();
    if (form_) form_->disappeared();
    if (onSave_) onSave_(launcher);
    if (dismiss_) dismiss_();
}

void LauncherEditSheetModel::cancel() {
    if (form_) form_->disappeared();
    if (dismiss_) dismiss_();
}

}  // namespace qivra::editor
