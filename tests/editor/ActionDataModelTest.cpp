#include <gtest/gtest.h>

#include <QLocale>
#include "editor/action-editors/ActionDataModel.h"
#include "editor/action-editors/CommandCodes.h"
#include "models/commands/CommandNaming.h"
#include "platform/time/LocalCalendar.h"
#include "tests/editor/QtEngineSession.h"

namespace qivra::editor {
namespace {

// A form on one typing command of an engine on simulated seams.
class ActionDataModelTest : public testing::QtEngineSession {
protected:
    static constexpr EntityID commandID = 1;

    void start(bool suggestNames, std::string pluginClass = "KeyboardShortcut",
               ActionData data = {{"actionType", 1}, {"text", "Hi"}}) {
        DataStore store;
        store.preferences->suggestNameModified = suggestNames;
        const EntityID shortcut = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Greeting"});
        store.linkAction(
            {store.nextAction(), "Typed by hand", std::move(pluginClass), std::move(data)},
            shortcut);
        startEngine(store);
        model =
            std::make_unique<ActionDataModel>(engine, commandID, loop, FormSeams{.clock = &loop});
    }
    // Counts the store's writes from now on.
    int& countStoreWrites() {
        writes = 0;
        counting = engine->dataStore.stream().subscribe([this](const DataStore&) { ++writes; });
        return writes;
    }
    ~ActionDataModelTest() override {
        if (counting) engine->dataStore.stream().unsubscribe(*counting);
    }
    std::string saved() const {
        return platform::readWholeFile(root / "data/qivra-pro/store/DataStore.json").value_or("");
    }

    int writes = 0;
    std::optional<Signal<DataStore>::SubscriptionId> counting;
    Action command() const { return *engine->dataStore->action(commandID); }
    std::string suggested() const {
        return CommandNaming::suggestedName(command().pluginClass, command().data);
    }

    std::unique_ptr<ActionDataModel> model;
};

TEST_F(ActionDataModelTest, TheNameFollowsChangesMadeAfterTheFormAppeared) {
    start(true);
    model->formAppeared();
    // The form's normalisation, while it is being shown.
    model->setInt("actionType", 1);
    EXPECT_EQ(command().name, "Typed by hand");

    loop.runUntilIdle();
    model->setString("text", "Hello");
    EXPECT_EQ(command().data.at("text"), AnyCodable("Hello"));
    EXPECT_EQ(command().name, suggested());
    EXPECT_NE(command().name, "Typed by hand");
    EXPECT_EQ(model->name().toStdString(), suggested());
}

TEST_F(ActionDataModelTest, AnEqualSuggestionWritesNothing) {
    start(true);
    model->formAppeared();
    loop.runUntilIdle();
    model->setString("text", "Hello");
    int storeWrites = 0;
    const auto id = engine->dataStore.stream().subscribe([&](const DataStore&) { ++storeWrites; });
    model->setString("text", "Hello");
    EXPECT_EQ(storeWrites, 1);  // the parameter alone, no rename
    engine->dataStore.stream().unsubscribe(id);
}

TEST_F(ActionDataModelTest, WithThePreferenceOffTheNameStays) {
    start(false);
    model->formAppeared();
    loop.runUntilIdle();
    model->setBool("usePaste", true);
    EXPECT_EQ(command().name, "Typed by hand");
    EXPECT_EQ(command().data.at("usePaste"), AnyCodable(true));
}

TEST_F(ActionDataModelTest, ReadsAndWritesGoThroughTheStoreInPlace) {
    start(true);
    EXPECT_EQ(model->formName(), "TypeTextEditor");
    EXPECT_EQ(model->stringValue("text", "none"), "Hi");
    EXPECT_EQ(model->intValue("text", 5), 5);
    model->setCommand(3, "file");
    EXPECT_EQ(command().data.at("actionType"), AnyCodable(3));
    EXPECT_EQ(command().data.at("subAction"), AnyCodable("file"));
    EXPECT_EQ(model->actionTypeValue(), 3);
    EXPECT_EQ(model->revision(), 1);
    // In memory only: nothing was saved.
    const auto saved =
        platform::readWholeFile(root / "data/qivra-pro/store/DataStore.json").value_or("");
    EXPECT_NE(saved.find("\"Hi\""), std::string::npos);
    EXPECT_EQ(saved.find("\"subAction\""), std::string::npos);
}

TEST_F(ActionDataModelTest, WithoutTheEngineReadsGiveDefaultsAndWritesNothing) {
    start(true);
    std::weak_ptr<QVEngine> gone;
    ActionDataModel orphan(gone, commandID, loop);
    EXPECT_FALSE(orphan.exists());
    EXPECT_EQ(orphan.stringValue("text", "none"), "none");
    orphan.setString("text", "lost");
    EXPECT_EQ(command().data.at("text"), AnyCodable("Hi"));
}

TEST_F(ActionDataModelTest, ShowingWritesTheFormsNormalisationOnceAndKeepsTheName) {
    start(true, "SystemShortcut", {});
    const int& storeWrites = countStoreWrites();
    model->formAppeared();
    EXPECT_EQ(storeWrites, 1);
    EXPECT_EQ(command().data, (ActionData{{"actionType", 1}, {"subAction", "restart"}}));
    loop.runUntilIdle();
    EXPECT_EQ(command().name, "Typed by hand");

    ActionDataModel again(engine, commandID, loop);
    again.formAppeared();
    loop.runUntilIdle();
    EXPECT_EQ(storeWrites, 1);
}

TEST_F(ActionDataModelTest, TheFormsViewAndPickerGoThroughTheStore) {
    start(false, "KeyboardShortcut", {{"actionType", 1}, {"text", "Hi"}});
    model->formAppeared();
    auto view = model->formView();
    EXPECT_EQ(view.value("picked").toLongLong(), 1);
    EXPECT_EQ(view.value("rows").toStringList(),
              (QStringList{"text", "tip", "charsPerSecond", "usePaste"}));
    EXPECT_EQ(view.value("options").toList().size(), 4);

    model->pick(2);
    EXPECT_EQ(command().data.at("dateFormat"), AnyCodable("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(command().data.at("text"), AnyCodable("Hi"));
    model->setString("dateFormat", "'TDP'yyMMdd");
    view = model->formView();
    const auto expected = "Example: TDP" + platform::LocalCalendar::format("yyMMdd", loop.now());
    EXPECT_EQ(view.value("note").toString().toStdString(), expected);
    EXPECT_EQ(model->dateFormatForEditing(), "'TDP'yyMMdd");

    model->pick(3);
    EXPECT_EQ(model->formView().value("rows").toStringList(),
              (QStringList{"filePath", "charsPerSecond", "usePaste"}));
    EXPECT_EQ(command().data.at("dateFormat"), AnyCodable("'TDP'yyMMdd"));
}

TEST_F(ActionDataModelTest, NumberFieldsReadTheUsersLocaleAndIgnoreOtherText) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    start(false, "KeyboardShortcut", {{"actionType", 1}, {"charsPerSecond", 100}});
    EXPECT_EQ(model->numberText("charsPerSecond", 100, false), "100");
    EXPECT_TRUE(model->setNumberText("charsPerSecond", "12,5", false));
    EXPECT_EQ(command().data.at("charsPerSecond"), AnyCodable(12.5));
    EXPECT_EQ(model->numberText("charsPerSecond", 100, false), "12,5");
    const int& storeWrites = countStoreWrites();
    EXPECT_FALSE(model->setNumberText("charsPerSecond", "fast", false));
    EXPECT_FALSE(model->setNumberText("wakeDays", "1,5", true));
    EXPECT_EQ(storeWrites, 0);
    EXPECT_TRUE(model->setNumberText("wakeDays", "3", true));
    EXPECT_EQ(command().data.at("wakeDays"), AnyCodable(3));
    QLocale::setDefault(before);
}

// Typing into the text box: each keystroke is written at once; the file is
// saved once, the engine's delay after the last one.
TEST_F(ActionDataModelTest, KeystrokesInTheTextBoxSaveOnceAfterTheLast) {
    start(false);
    model->formAppeared();
    loop.runUntilIdle();
    std::string typed = "Hi";
    for (const char letter : std::string("there")) {
        typed += letter;
        model->setString("text", QString::fromStdString(typed));
        model->schedulePersistChanges();
        loop.advanceBy(platform::seconds(0.1));
    }
    EXPECT_EQ(saved().find("Hithere"), std::string::npos);
    loop.advanceBy(platform::seconds(QVEngine::persistDelaySeconds - 0.1));
    EXPECT_NE(saved().find("Hithere"), std::string::npos);
}

// The rule itself: with no engine running, names follow as if asked to.
TEST(SuggestedNameFollower, WithoutAnEngineNamesFollow) {
    platform::VirtualTimeLoop loop;
    std::optional<Action> action =
        Action{1, "Mine", "PauseShortcut", {{"actionType", 1}, {"duration", 2.0}}};
    int writes = 0;
    SuggestedNameFollower follower(loop,
                                   {[&] { return action; },
                                    [&](std::optional<Action> value) {
                                        action = std::move(value);
                                        ++writes;
                                    }},
                                   [] { return std::nullopt; });
    follower.formAppeared();
    follower.dataChanged(action->data);
    EXPECT_EQ(writes, 0);
    loop.runUntilIdle();
    EXPECT_TRUE(follower.acceptsEdits());
    action->data["duration"] = 0.5;
    follower.dataChanged(action->data);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(action->name, CommandNaming::suggestedName("PauseShortcut", action->data));
    EXPECT_EQ(action->data.at("duration"), AnyCodable(0.5));
}

}  // namespace
}  // namespace qivra::editor
