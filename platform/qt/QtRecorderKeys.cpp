#include "platform/qt/QtRecorderKeys.h"

#include <QGuiApplication>
#include <map>
#include <string_view>

#include "platform/keyboard/KeyEvent.h"
#include "platform/sim/SimulatedKeyboardLayout.h"

namespace qivra::platform {

namespace {

constexpr std::uint64_t shiftFlag = 0x20000, controlFlag = 0x40000, optionFlag = 0x80000,
                        commandFlag = 0x100000, functionFlag = 0x800000;

std::uint64_t flagsOf(int modifiers) {
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= shiftFlag;
    if (modifiers & Qt::ControlModifier) flags |= commandFlag;
    if (modifiers & Qt::MetaModifier) flags |= controlFlag;
    if (modifiers & Qt::AltModifier) flags |= optionFlag;
    return flags;
}

// The flag a modifier key sets; 0 for other keys.
std::uint64_t modifierFlagOf(int key) {
    switch (key) {
        case Qt::Key_Shift:
            return shiftFlag;
        case Qt::Key_Control:
            return commandFlag;
        case Qt::Key_Meta:
            return controlFlag;
        case Qt::Key_Alt:
            return optionFlag;
        default:
            return 0;
    }
}

// Qt keys to stored key codes: the US layout's characters (a shifted symbol
// names its key) and the keys a fixed table names.
const std::map<int, std::uint16_t>& keyCodes() {
    static const std::map<int, std::uint16_t> table = [] {
        std::map<int, std::uint16_t> keys;
        for (const auto& [code, text] : SimulatedKeyboardLayout::usAnsi())
            if (text.size() == 1) {
                const char c = text[0];
                // The main block comes first; the keypad's twins do not replace it.
                keys.emplace(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, code);
            }
        constexpr std::string_view plain = "1234567890-=[]\\;',./`";
        constexpr std::string_view shifted = "!@#$%^&*()_+{}|:\"<>?~";
        for (std::size_t i = 0; i < plain.size(); ++i)
            keys[shifted[i]] = keys[plain[i]];
        const int functionKeys[] = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                    103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
        for (int i = 0; i < 20; ++i)
            keys[Qt::Key_F1 + i] = static_cast<std::uint16_t>(functionKeys[i]);
        for (auto [key, code] :
             std::initializer_list<std::pair<int, std::uint16_t>>{{Qt::Key_Return, 36},
                                                                  {Qt::Key_Enter, 76},
                                                                  {Qt::Key_Tab, 48},
                                                                  {Qt::Key_Backtab, 48},
                                                                  {Qt::Key_Space, 49},
                                                                  {Qt::Key_Backspace, 51},
                                                                  {Qt::Key_Escape, 53},
                                                                  {Qt::Key_Delete, 117},
                                                                  {Qt::Key_Home, 115},
                                                                  {Qt::Key_End, 119},
                                                                  {Qt::Key_PageUp, 116},
                                                                  {Qt::Key_PageDown, 121},
                                                                  {Qt::Key_Left, 123},
                                                                  {Qt::Key_Right, 124},
                                                                  {Qt::Key_Down, 125},
                                                                  {Qt::Key_Up, 126},
                                                                  {Qt::Key_Help, 114},
                                                                  {Qt::Key_Insert, 114}})
            keys[key] = code;
        return keys;
    }();
    return table;
}

}  // namespace

std::optional<RecordedKey> QtRecorderKeys::read(const RecorderKeyEvent& event) const {
    if (const std::uint64_t modifier = modifierFlagOf(event.toolkitKey)) {
        const std::uint64_t held = flagsOf(event.toolkitModifiers);
        return RecordedKey{true, 0, event.press ? held | modifier : held & ~modifier};
    }
    const auto found = keyCodes().find(event.toolkitKey);
    if (found == keyCodes().end()) return std::nullopt;
    std::uint64_t flags = flagsOf(event.toolkitModifiers);
    if (carriesFunctionFlag(found->second)) flags |= functionFlag;
    return RecordedKey{false, found->second, flags};
}

std::uint64_t QtRecorderKeys::heldModifiers() const {
    return flagsOf(QGuiApplication::queryKeyboardModifiers().toInt());
}

}  // namespace qivra::platform
