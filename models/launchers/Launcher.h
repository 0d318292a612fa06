#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "models/AnyCodable.h"
#include "models/EntityID.h"
#include "models/keys/HotkeyTrigger.h"
#include "models/launchers/DateTrigger.h"

namespace qivra {

class KeyCodeMap;

enum class AppEventType { launch = 0, terminate = 1, activate = 2, deactivate = 3 };
enum class SystemEventType { boot = 0, sleep = 1, wake = 2, shutdown = 3 };
// Note the numbers: `any` is declared first but stored as 1.
enum class ContextTriggerMode { any = 1, specific = 0 };
enum class USBTriggerType { button = 0, wheel = 1 };
enum class CalendarTriggerType { calendar = 0, toDo = 1, event = 2 };
enum class NetworkTriggerType { gained = 0, lost = 1 };

template <>
struct coding::RawCoding<AppEventType> {
    static constexpr std::string_view typeName = "AppEventType";
    static constexpr std::array<RawCase<AppEventType, int>, 4> cases{{
        {AppEventType::launch, 0},
        {AppEventType::terminate, 1},
        {AppEventType::activate, 2},
        {AppEventType::deactivate, 3},
    }};
};

template <>
struct coding::RawCoding<SystemEventType> {
    static constexpr std::string_view typeName = "SystemEventType";
    static constexpr std::array<RawCase<SystemEventType, int>, 4> cases{{
        {SystemEventType::boot, 0},
        {SystemEventType::sleep, 1},
        {SystemEventType::wake, 2},
        {SystemEventType::shutdown, 3},
    }};
};

template <>
struct coding::RawCoding<ContextTriggerMode> {
    static constexpr std::string_view typeName = "ContextTriggerMode";
    static constexpr std::array<RawCase<ContextTriggerMode, int>, 2> cases{{
        {ContextTriggerMode::any, 1},
        {ContextTriggerMode::specific, 0},
    }};
};

template <>
struct coding::RawCoding<USBTriggerType> {
    static constexpr std::string_view typeName = "USBTriggerType";
    static constexpr std::array<RawCase<USBTriggerType, int>, 2> cases{{
        {USBTriggerType::button, 0},
        {USBTriggerType::wheel, 1},
    }};
};

template <>
struct coding::RawCoding<CalendarTriggerType> {
    static constexpr std::string_view typeName = "CalendarTriggerType";
    static constexpr std::array<RawCase<CalendarTriggerType, int>, 3> cases{{
        {CalendarTriggerType::calendar, 0},
        {CalendarTriggerType::toDo, 1},
        {CalendarTriggerType::event, 2},
    }};
};

template <>
struct coding::RawCoding<NetworkTriggerType> {
    static constexpr std::string_view typeName = "NetworkTriggerType";
    static constexpr std::array<RawCase<NetworkTriggerType, int>, 2> cases{{
        {NetworkTriggerType::gained, 0},
        {NetworkTriggerType::lost, 1},
    }};
};

// An application event: which event of which application (a bundle path or
// a desktop entry, compared with AppIdentity::sameApp).
struct AppTrigger {
    AppEventType eventType = AppEventType::launch;
    std::string applicationPath{};

    friend bool operator==(const AppTrigger&, const AppTrigger&) = default;
};

// A button or wheel of a USB device. Stored only: nothing watches USB devices.
struct USBTrigger {
    USBTriggerType usbType = USBTriggerType::button;
    std::int64_t vendorID = 0;
    std::int64_t productID = 0;
    std::optional<std::string> productName{};
    std::optional<std::int64_t> cookie{};
    std::optional<std::int64_t> modifiers{};
    std::optional<AnyCodableMap> params{};

    friend bool operator==(const USBTrigger&, const USBTrigger&) = default;
};

// What fires a launcher: exactly one of eight kinds, each with its payload.
// The variant's order is the cases' order.
using TriggerType =
    std::variant<HotkeyTrigger, DateTrigger, AppTrigger, SystemEventType, ContextTriggerMode,
                 USBTrigger, CalendarTriggerType, NetworkTriggerType>;

// The JSON case name of each alternative, in the variant's order.
inline constexpr std::array<std::string_view, 8> triggerCaseNames{
    "hotkey",  "date",      "application",    "system",
    "context", "usbDevice", "calendarChange", "networkChange"};

// The one-line label of a trigger ("Ctrl+Shift+K (key up)", "Before Sleep").
std::string menuDisplayName(const TriggerType& trigger, const KeyCodeMap& keys);

// The stored answer to "what starts this": one trigger with an identifier.
struct Launcher {
    EntityID id{};
    TriggerType trigger{};
    std::optional<std::string> editorRect{};

    friend bool operator==(const Launcher&, const Launcher&) = default;
};

void encodeFields(coding::Fields& out, const AppTrigger& trigger);
void decodeFields(coding::FieldReader& in, AppTrigger& trigger);
void from_json(const Json& in, AppTrigger& trigger);
void encodeFields(coding::Fields& out, const USBTrigger& trigger);
void decodeFields(coding::FieldReader& in, USBTrigger& trigger);
void from_json(const Json& in, USBTrigger& trigger);
// Written {"case": {"_0": payload}}; exactly one known case key is read.
void encodeFields(coding::Fields& out, const TriggerType& trigger);
void from_json(const Json& in, TriggerType& trigger);
void encodeFields(coding::Fields& out, const Launcher& launcher);
void decodeFields(coding::FieldReader& in, Launcher& launcher);
void from_json(const Json& in, Launcher& launcher);

}  // namespace qivra
