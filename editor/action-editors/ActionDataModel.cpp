#include "editor/action-editors/ActionDataModel.h"

#include <QLocale>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "editor/action-editors/AIActionEditor.h"
#include "editor/action-editors/ApplicationEditor.h"
#include "editor/action-editors/CommandCodes.h"
#include "editor/action-editors/DocumentEditor.h"
#include "editor/action-editors/EditorHost.h"
#include "editor/action-editors/GenericDataEditor.h"
#include "editor/action-editors/KeyShortcutEditor.h"
#include "editor/action-editors/MouseEditorModel.h"
#include "editor/action-editors/PauseEditor.h"
#include "editor/action-editors/SecretFieldModel.h"
#include "editor/action-editors/ShortcutsAppEditorModel.h"
#include "editor/shell/HotkeyRecorderModel.h"
#include "models/store/RecordLookup.h"
#include "plugins/input-text-scripts/SecretMarker.h"
#include "plugins/input-text-scripts/TypeTextPlugin.h"

namespace qivra::editor {

namespace {

// A command's parameters, or none when it is gone.
const ActionData& parameters(const Action* action) {
    static const ActionData none;
    return action ? action->data : none;
}

// A code as QML's number: std::int64_t is `long` here, a type QML hands to
// JavaScript as an object, so that `picked === 7` never held.
QVariant jsNumber(std::int64_t code) {
    return static_cast<double>(code);
}

std::string text(const QString& value) {
    return value.toStdString();
}

}  // namespace

ActionDataModel::ActionDataModel(std::weak_ptr<QVEngine> engine, EntityID actionID,
                                 platform::MainQueue& queue, FormSeams seams, QObject* parent)
    : QObject(parent),
      engine_(std::move(engine)),
      actionID_(actionID),
      queue_(queue),
      seams_(seams),
      follower_(queue, actionBinding(), [weak = engine_]() -> std::optional<bool> {
          auto engine = weak.lock();
          if (!engine) return std::nullopt;
          return engine->dataStore->preferences->suggestNameModified;
      }) {
    if (auto engine = engine_.lock())
        subscription_ = engine->dataStore.stream().subscribe([this](const DataStore&) {
            ++revision_;
            Q_EMIT dataChanged();
            if (const auto name = formName(); name != formName_) {
                formName_ = name;
                Q_EMIT formNameChanged();
            }
        });
    formName_ = formName();
}

ActionDataModel::~ActionDataModel() {
    if (auto engine = engine_.lock()) engine->dataStore.stream().unsubscribe(subscription_);
}

template <class Read>
auto ActionDataModel::reading(Read read) const {
    const auto engine = engine_.lock();
    return read(engine ? store::firstWithID(engine->dataStore->actions, actionID_) : nullptr);
}

std::optional<Action> ActionDataModel::current() const {
    return reading([](const Action* action) {
        return action ? std::optional<Action>(*action) : std::nullopt;
    });
}

bool ActionDataModel::exists() const {
    return reading([](const Action* action) { return action != nullptr; });
}

ActionData ActionDataModel::data() const {
    return reading([](const Action* action) { return parameters(action); });
}

void ActionDataModel::writeData(ActionData data) {
    auto engine = engine_.lock();
    if (!engine || !engine->dataStore->action(actionID_)) return;
    // The parameters and the name that follows them, in one edit.
    engine->dataStore.edit([&](DataStore& store) {
        if (Action* action = store::firstWithID(store.actions, actionID_)) {
            if (auto name = follower_.followingName(*action, data)) action->name = std::move(*name);
            action->data = std::move(data);
        }
    });
}

DataBinding ActionDataModel::dataBinding() {
    return {[this] { return data(); }, [this](ActionData value) { writeData(std::move(value)); }};
}

ActionBinding ActionDataModel::actionBinding() {
    return {[this] { return current(); },
            [this](std::optional<Action> value) {
                auto engine = engine_.lock();
                if (!engine || !value || value->id != actionID_) return;
                engine->dataStore.edit([&](DataStore& store) {
                    if (Action* action = store::firstWithID(store.actions, actionID_))
                        *action = *value;
                });
            }};
}

void ActionDataModel::schedulePersistChanges() {
    if (auto engine = engine_.lock()) engine->schedulePersistChanges();
}

QString ActionDataModel::name() const {
    return reading([](const Action* action) {
        return action ? QString::fromStdString(action->name) : QString();
    });
}

QString ActionDataModel::pluginClass() const {
    return reading([](const Action* action) {
        return action ? QString::fromStdString(action->pluginClass) : QString();
    });
}

QString ActionDataModel::formName() const {
    return QString::fromUtf8(editorForm(pluginClass().toStdString()).name.data());
}

QString ActionDataModel::stringValue(const QString& key, const QString& fallback) const {
    return reading([&](const Action* action) {
        return QString::fromStdString(readString(parameters(action), text(key), text(fallback)));
    });
}

qint64 ActionDataModel::intValue(const QString& key, qint64 fallback) const {
    return reading(
        [&](const Action* action) { return readInt(parameters(action), text(key), fallback); });
}

double ActionDataModel::doubleValue(const QString& key, double fallback) const {
    return reading(
        [&](const Action* action) { return readDouble(parameters(action), text(key), fallback); });
}

bool ActionDataModel::boolValue(const QString& key, bool fallback) const {
    return reading(
        [&](const Action* action) { return readBool(parameters(action), text(key), fallback); });
}

void ActionDataModel::setString(const QString& key, const QString& value) {
    stringBinding(dataBinding(), text(key), {}).set(text(value));
}

void ActionDataModel::setInt(const QString& key, qint64 value) {
    intBinding(dataBinding(), text(key), 0).set(value);
}

void ActionDataModel::setDouble(const QString& key, double value) {
    doubleBinding(dataBinding(), text(key), 0).set(value);
}

void ActionDataModel::setBool(const QString& key, bool value) {
    boolBinding(dataBinding(), text(key), false).set(value);
}

void ActionDataModel::setCommand(qint64 code, const QString& subActionName) {
    editor::setCommand(code, dataBinding(),
                       [name = text(subActionName)](std::int64_t) { return name; });
}

qint64 ActionDataModel::actionTypeValue() const {
    return reading(
        [](const Action* action) { return editor::actionTypeValue(parameters(action)); });
}

void ActionDataModel::formAppeared() {
    auto normalized = reading([this](const Action* action) -> std::optional<ActionData> {
        const auto* form = rulesOf(action);
        return form ? form->normalized(action->data, seams_) : std::nullopt;
    });
    if (normalized) writeData(std::move(*normalized));
    follower_.formAppeared();
}

const FormRules* ActionDataModel::rulesOf(const Action* action) {
    return action ? formRules(editorForm(action->pluginClass).name) : nullptr;
}

FormView ActionDataModel::view() const {
    return reading([this](const Action* action) {
        const auto* form = rulesOf(action);
        return form ? form->view(action->data, seams_) : FormView{};
    });
}

QVariantMap ActionDataModel::formView() const {
    const auto shown = view();
    QStringList rows;
    for (const auto& row : shown.rows)
        rows.append(QString::fromStdString(row));
    QVariantList options;
    for (const auto& option : shown.options)
        options.append(QVariantMap{{QStringLiteral("value"), jsNumber(option.value)},
                                   {QStringLiteral("text"), QString::fromStdString(option.text)},
                                   {QStringLiteral("divider"), option.divider}});
    QVariantMap keys;
    for (const auto& [field, key] : shown.fieldKeys)
        keys.insert(QString::fromStdString(field), QString::fromStdString(key));
    QVariantMap placeholders;
    for (const auto& [field, text] : shown.placeholders)
        placeholders.insert(QString::fromStdString(field), QString::fromStdString(text));
    QVariantMap values;
    for (const auto& [field, text] : shown.values)
        values.insert(QString::fromStdString(field), QString::fromStdString(text));
    QStringList choices;
    for (const auto& choice : shown.choices)
        choices.append(QString::fromStdString(choice));
    return {{QStringLiteral("rows"), rows},
            {QStringLiteral("options"), options},
            {QStringLiteral("picked"), jsNumber(shown.picked.value_or(-1))},
            {QStringLiteral("help"), QString::fromStdString(shown.help)},
            {QStringLiteral("note"), QString::fromStdString(shown.note)},
            {QStringLiteral("fieldKeys"), keys},
            {QStringLiteral("placeholders"), placeholders},
            {QStringLiteral("choices"), choices},
            {QStringLiteral("values"), values}};
}

void ActionDataModel::pick(qint64 value) {
    auto picked = reading([value](const Action* action) -> std::optional<ActionData> {
        const auto* form = rulesOf(action);
        return form ? std::optional(form->pick(action->data, value)) : std::nullopt;
    });
    if (picked) writeData(std::move(*picked));
}

bool ActionDataModel::setNumberText(const QString& key, const QString& text, bool whole) {
    const QLocale locale;
    bool read = false;
    if (whole) {
        const auto value = locale.toLongLong(text.trimmed(), &read);
        if (read) setInt(key, value);
    } else {
        const auto value = locale.toDouble(text.trimmed(), &read);
        read = read && std::isfinite(value);
        if (read) setDouble(key, value);
    }
    return read;
}

QString ActionDataModel::numberText(const QString& key, double fallback, bool whole) const {
    const QLocale locale;
    if (whole) return locale.toString(intValue(key, static_cast<qint64>(fallback)));
    return locale.toString(doubleValue(key, fallback), 'g', QLocale::FloatingPointShortest);
}

bool ActionDataModel::hasModifier(qulonglong mask) const {
    return reading([mask](const Action* action) {
        return KeyShortcutEditor::hasModifier(parameters(action), mask);
    });
}

void ActionDataModel::setModifier(qulonglong mask, bool on) {
    if (exists()) writeData(KeyShortcutEditor::withModifier(data(), mask, on));
}

void ActionDataModel::setApplication(const QString& path, bool target) {
    if (exists()) writeData(ApplicationEditor::withApplication(data(), text(path), target));
}

QObject* ActionDataModel::keyRecorder() {
    if (!keyRecorder_ && seams_.recorderKeys && seams_.recording && seams_.keys && seams_.alerts) {
        auto recorder = std::make_unique<HotkeyRecorderModel>(
            HotkeyRecorderModel::Bindings{intBinding(dataBinding(), "keycode", 0),
                                          uintBinding(dataBinding(), "modifiers", 0),
                                          boolBinding(dataBinding(), "hasKey", false)},
            false, *seams_.keys, *seams_.recorderKeys, *seams_.recording, *seams_.alerts);
        connect(this, &ActionDataModel::dataChanged, recorder.get(), &HotkeyRecorderModel::refresh);
        keyRecorder_ = std::move(recorder);
    }
    return keyRecorder_.get();
}

QObject* ActionDataModel::mouseEditor() {
    if (!mouseEditor_) {
        std::unique_ptr<MouseLocationPicker> picker;
        if (seams_.overlay)
            picker = std::make_unique<MouseLocationPicker>(*seams_.overlay, seams_.screen, queue_,
                                                           seams_.targetWindowFrame);
        auto editor = std::make_unique<MouseEditorModel>(dataBinding(), std::move(picker));
        connect(this, &ActionDataModel::dataChanged, editor.get(), &MouseEditorModel::refresh);
        mouseEditor_ = std::move(editor);
    }
    return mouseEditor_.get();
}

QObject* ActionDataModel::genericEditor() {
    if (!genericEditor_) {
        auto editor = std::make_unique<GenericDataEditorModel>(dataBinding());
        connect(this, &ActionDataModel::dataChanged, editor.get(),
                &GenericDataEditorModel::refresh);
        genericEditor_ = std::move(editor);
    }
    return genericEditor_.get();
}

QString ActionDataModel::pauseNumberText(const QString& key, double fallback) const {
    return QString::fromStdString(PauseEditor::numberText(data(), text(key), fallback));
}

void ActionDataModel::setPauseNumber(const QString& key, const QString& typed) {
    if (exists()) writeData(PauseEditor::setNumber(data(), text(key), text(typed)));
}

void ActionDataModel::setOpenWith(const QString& path, const QString& name) {
    if (!exists()) return;
    setString(QStringLiteral("applicationPath"), path);
    writeData(DocumentEditor::setAppName(data(), text(name)));
}

void ActionDataModel::setTemperature(double value) {
    if (exists()) writeData(AIActionEditor::setTemperature(data(), value));
}

QObject* ActionDataModel::secretField(const QString& key) {
    // A child: it reads through this model, so it goes with it (QML never
    // collects an object that has a parent).
    auto* field = new SecretFieldModel(stringBinding(dataBinding(), text(key), {}), this);
    connect(this, &ActionDataModel::dataChanged, field, &SecretFieldModel::refresh);
    return field;
}

QObject* ActionDataModel::aiKeyField() {
    // On a worker when the program gives one: the keyring may wait for its
    // unlock prompt.
    SecretFieldModel::Keyring keyring{[this](const std::string& key) {
        return [engine = engine_, provider = readString(data(), "provider", "openai"), key] {
            const auto locked = engine.lock();
            return locked && locked->storeAIKey(provider, key);
        };
    }};
    if (seams_.background)
        keyring.offload.emplace(SecretFieldModel::Offload{*seams_.background, queue_});
    auto* field = new SecretFieldModel(
        stringBinding(dataBinding(), std::string(plugins::AIActionKeyStore::dataKey), {}),
        std::move(keyring), std::string(plugins::SecretMarker::keychain),
        {tr("key saved"), tr("API Key")}, this);
    connect(this, &ActionDataModel::dataChanged, field, &SecretFieldModel::refresh);
    return field;
}

QObject* ActionDataModel::shortcutNames() {
    auto* names = new ShortcutsAppEditorModel(seams_.shortcuts, seams_.background, queue_, this);
    names->load();
    return names;
}

QString ActionDataModel::dateFormatForEditing() const {
    return QString::fromStdString(plugins::TypeTextPlugin::dateFormatForEditing(data()));
}

}  // namespace qivra::editor
