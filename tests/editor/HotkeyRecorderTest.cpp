#include <gtest/gtest.h>

#include <QKeySequence>
#include <QQuickWindow>
#include <QTest>

#include "editor/action-editors/KeyShortcutEditor.h"
#include "editor/shell/HotkeyRecorderModel.h"
#include "models/keys/HotkeyRecordingState.h"
#include "models/keys/ModifierFlags.h"
#include "platform/qt/QtRecorderKeys.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/editor/CountedData.h"
#include "tests/editor/QmlWindows.h"

namespace qivra::editor {
namespace {

using ModifierFlag::capsLock;
using ModifierFlag::command;
using ModifierFlag::function;
using ModifierFlag::option;
using ModifierFlag::shift;

// Qt's keys, with modifiers the test says are held on the keyboard.
class HeldKeys final : public platform::RecorderKeys {
public:
    std::optional<platform::RecordedKey> read(const platform::RecorderKeyEvent& e) const override {
        return qt.read(e);
    }
    std::uint64_t heldModifiers() const override { return held; }

    platform::QtRecorderKeys qt;
    std::uint64_t held = 0;
};

// The application exists before the window does.
struct GuiApplication {
    GuiApplication() { testing::ensureGuiApplication(); }
};

// One recorder over plain values, in a window that gets the test's keys.
class HotkeyRecorderTest : public ::testing::Test, private GuiApplication {
protected:
    HotkeyRecorderTest() {
        window.resize(200, 100);
        window.show();
        window.requestActivate();
        testing::QmlWindows::settle();
    }

    std::unique_ptr<HotkeyRecorderModel> recorder(bool requiresModifier, bool withHasKey) {
        HotkeyRecorderModel::Bindings bindings{
            {[this] { return keycode; }, [this](std::int64_t v) { keycode = v; }},
            {[this] { return modifiers; }, [this](std::uint64_t v) { modifiers = v; }}};
        if (withHasKey)
            bindings.hasKey =
                Binding<bool>{[this] { return hasKey; }, [this](bool v) { hasKey = v; }};
        return std::make_unique<HotkeyRecorderModel>(
            std::move(bindings), requiresModifier,
            KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>()), keys, recording,
            alerts);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier) {
        QTest::keyClick(&window, key, held);
    }

    HeldKeys keys;
    HotkeyRecordingState recording;
    AlertModel alerts;
    QQuickWindow window;
    std::int64_t keycode = 0;
    std::uint64_t modifiers = 0;
    bool hasKey = false;
};

TEST_F(HotkeyRecorderTest, AModifierIsRequiredUnlessTheKeyIsAFunctionKey) {
    auto model = recorder(true, false);
    EXPECT_EQ(model->displayText(), "No shortcut");
    EXPECT_FALSE(model->hasShortcut());
    model->toggleRecording();
    EXPECT_EQ(model->displayText(), "Press keys...");
    EXPECT_TRUE(recording.isRecording());

    press(Qt::Key_K);
    EXPECT_TRUE(alerts.visible());
    EXPECT_EQ(alerts.title(), "Modifier Key Required");
    for (const char* key : {"Ctrl", "Alt", "Shift", "Super"})
        EXPECT_TRUE(alerts.message().contains(key)) << alerts.message().toStdString();
    EXPECT_TRUE(model->isRecording());
    EXPECT_EQ(keycode, 0);
    // While the alert shows, its keys are its own; recording goes on.
    alerts.answer(0);
    EXPECT_TRUE(recording.isRecording());

    // Modifier keys alone never end it.
    QTest::keyPress(&window, Qt::Key_Shift);
    QTest::keyRelease(&window, Qt::Key_Shift);
    EXPECT_TRUE(model->isRecording());

    press(Qt::Key_F5);
    EXPECT_FALSE(model->isRecording());
    EXPECT_FALSE(recording.isRecording());
    EXPECT_EQ(keycode, 96);
    EXPECT_EQ(modifiers, function);
    EXPECT_EQ(model->displayText(), "F5");
}

TEST_F(HotkeyRecorderTest, StoredMasksDropCapsLockAndKeepModifiersHeldBeforeRecording) {
    auto model = recorder(true, false);
    keys.held = option;
    model->toggleRecording();
    keys.held = 0;
    press(Qt::Key_K);
    EXPECT_EQ(keycode, 40);
    EXPECT_EQ(modifiers, option);
    EXPECT_EQ(model->displayText(), "Alt+K");

    // Caps Lock with Ctrl+K: exactly Ctrl.
    model->toggleRecording();
    HotkeyRecordingSession session(keys, recording, alerts);
    std::optional<std::pair<std::int64_t, std::uint64_t>> captured;
    session.start(true, [&](std::int64_t k, std::uint64_t m) { captured = {k, m}; }, {});
    EXPECT_TRUE(session.handle({false, 40, capsLock | command}));
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->second, command);

    // A letter with only Caps Lock is refused.
    captured.reset();
    session.start(true, [&](std::int64_t k, std::uint64_t m) { captured = {k, m}; }, {});
    session.handle({false, 40, capsLock});
    EXPECT_FALSE(captured);
    EXPECT_TRUE(session.isRecording());
    session.stop();
    model->toggleRecording();
    EXPECT_FALSE(recording.isRecording());
}

TEST_F(HotkeyRecorderTest, ShowsWhatItRecordsAsQtWritesItOnLinux) {
    auto model = recorder(true, false);
    model->toggleRecording();
    press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(keycode, 40);
    EXPECT_EQ(modifiers, command | option);
    EXPECT_EQ(model->displayText(), "Ctrl+Alt+K");

    // Every key the recorder reads, with every modifier, is shown as Qt's own
    // Linux text of the same key sequence (Qt calls Super "Meta").
    const KeyCodeMap names(std::make_shared<platform::SimulatedKeyboardLayout>());
    std::vector<int> qtKeys = {Qt::Key_Return, Qt::Key_Tab,    Qt::Key_Space,    Qt::Key_Backspace,
                               Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Insert,   Qt::Key_Home,
                               Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left,
                               Qt::Key_Right,  Qt::Key_Down,   Qt::Key_Up};
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        qtKeys.push_back(key);
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        qtKeys.push_back(key);
    for (int key = Qt::Key_F1; key <= Qt::Key_F20; ++key)
        qtKeys.push_back(key);
    for (const char c : std::string_view("-=[]\\;',./`"))
        qtKeys.push_back(c);
    const std::vector<Qt::KeyboardModifiers> held = {
        Qt::NoModifier, Qt::ControlModifier, Qt::AltModifier | Qt::ShiftModifier,
        Qt::MetaModifier | Qt::ControlModifier,
        Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier};
    const auto qtText = [](QKeyCombination combination) {
        return QKeySequence(combination)
            .toString(QKeySequence::NativeText)
            .replace("Meta", "Super")
            .toStdString();
    };
    for (const int key : qtKeys)
        for (const auto modifiers : held) {
            const auto read = keys.read({true, 0, 0, key, static_cast<int>(modifiers.toInt())});
            ASSERT_TRUE(read) << key;
            EXPECT_EQ(names.displayString(read->keyCode, read->flags),
                      qtText(QKeyCombination(modifiers, static_cast<Qt::Key>(key))))
                << key;
        }
    // The keypad's Enter, which Qt marks with the keypad modifier.
    const auto enter = keys.read({true, 0, 0, Qt::Key_Enter, Qt::ControlModifier});
    ASSERT_TRUE(enter);
    EXPECT_EQ(names.displayString(enter->keyCode, enter->flags),
              qtText(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)));
}

TEST_F(HotkeyRecorderTest, EscapeCancelsWithAnyModifierAndKeepsTheBindings) {
    auto model = recorder(true, true);
    keycode = 40;
    modifiers = command;
    hasKey = true;
    model->toggleRecording();
    press(Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_FALSE(model->isRecording());
    EXPECT_FALSE(recording.isRecording());
    EXPECT_EQ(keycode, 40);
    EXPECT_EQ(modifiers, command);
    EXPECT_TRUE(hasKey);
}

TEST_F(HotkeyRecorderTest, WithoutTheRuleALetterAloneIsAKeyAndClearResetsIt) {
    auto model = recorder(false, true);
    EXPECT_EQ(model->displayText(), "No key");
    EXPECT_FALSE(model->hasShortcut());
    modifiers = shift;
    EXPECT_EQ(model->displayText(), "Shift");
    EXPECT_TRUE(model->hasShortcut());
    modifiers = 0;

    model->toggleRecording();
    press(Qt::Key_A);
    EXPECT_FALSE(alerts.visible());
    EXPECT_EQ(keycode, 0);
    EXPECT_EQ(modifiers, 0u);
    EXPECT_TRUE(hasKey);
    EXPECT_EQ(model->displayText(), "A");
    EXPECT_TRUE(model->hasShortcut());

    model->clear();
    EXPECT_FALSE(hasKey);
    EXPECT_FALSE(model->hasShortcut());
    EXPECT_EQ(model->displayText(), "No key");
}

TEST_F(HotkeyRecorderTest, EveryRecorderHoldsItsOwnClaimUntilItStopsOrLeaves) {
    auto first = recorder(true, false);
    auto second = recorder(true, false);
    first->toggleRecording();
    second->toggleRecording();
    first->toggleRecording();
    EXPECT_TRUE(recording.isRecording()) << "the second still records";
    // Starting again replaces the recorder's own claim, never adds one.
    second->toggleRecording();
    second->toggleRecording();
    second->disappeared();
    EXPECT_FALSE(recording.isRecording());
    EXPECT_FALSE(second->isRecording());

    // Destroyed while recording: the claim goes with it.
    first->toggleRecording();
    first.reset();
    EXPECT_FALSE(recording.isRecording());
}

TEST_F(HotkeyRecorderTest, KeysWhileRecordingNeverReachTheWindowsShortcuts) {
    int fired = 0;
    // What the window would see, counted by the window's own filter (the
    // application's filters run first).
    class Counter : public QObject {
    public:
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) ++*count;
            return false;
        }
    } counter;
    counter.count = &fired;
    window.installEventFilter(&counter);
    auto model = recorder(true, false);
    model->toggleRecording();
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(keycode, 1);
    EXPECT_EQ(modifiers, command);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_GT(fired, 0) << "after recording the window has its keys again";
    window.removeEventFilter(&counter);
}

// The key form's recorder writes the whole mask: a Caps Lock switched on
// with its checkbox goes when a key is recorded.
TEST_F(HotkeyRecorderTest, TheKeyFormsRecorderReplacesTheCheckboxesMask) {
    testing::CountedData command{
        {{"actionType", 1}, {"keycode", 0}, {"modifiers", 0}, {"hasKey", false}}};
    command.data = KeyShortcutEditor::withModifier(command.data, capsLock, true);
    HotkeyRecorderModel model({intBinding(command.binding(), "keycode", 0),
                               uintBinding(command.binding(), "modifiers", 0),
                               boolBinding(command.binding(), "hasKey", false)},
                              false,
                              KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>()),
                              keys, recording, alerts);
    // Shift held as recording starts (a held modifier sent with the key would
    // stay held in the toolkit's state for the tests after this one).
    keys.held = shift;
    model.toggleRecording();
    keys.held = 0;
    press(Qt::Key_K);
    EXPECT_EQ(command.data.at("keycode"), AnyCodable(40));
    EXPECT_EQ(command.data.at("modifiers"), AnyCodable(static_cast<std::int64_t>(shift)));
    EXPECT_EQ(command.data.at("hasKey"), AnyCodable(true));
}

}  // namespace
}  // namespace qivra::editor
