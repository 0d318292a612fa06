#include "editor/action-editors/ActionDataModel.h"

#include <QVariantMap>
#include <algorithm>

#include "editor/action-editors/CommandCodes.h"
#include "editor/action-editors/EditorHost.h"

namespace qivra::editor {

namespace {

std::string text(const QString& value) {
    return value.toStdString();
}

}  // namespace

ActionDataModel::ActionDataModel(std::weak_ptr<QVEngine> engine, EntityID actionID,
                                 platform::MainQueue& queue, QObject* parent)
    : QObject(parent),
      engine_(std::move(engine)),
      actionID_(actionID),
      follower_(queue, actionBinding(), [weak = engine_]() -> std::optional<bool> {
          auto engine = weak.lock();
          if (!engine) return std::nullopt;
          return engine->dataStore->preferences.suggestNameModified;
      }) {
    if (auto engine = engine_.lock())
        subscription_ = engine->dataStore.stream().subscribe([this](const DataStore&) {
            ++revision_;
            Q_EMIT dataChanged();
        });
}

ActionDataModel::~ActionDataModel() {
    if (auto engine = engine_.lock()) engine->dataStore.stream().unsubscribe(subscription_);
}

std::optional<Action> ActionDataModel::current() const {
    auto engine = engine_.lock();
    if (!engine) return std::nullopt;
    return engine->dataStore->action(actionID_);
}

ActionData ActionDataModel::data() const {
    auto action = current();
    return action ? action->data : ActionData{};
}

void ActionDataModel::writeData(ActionData data) {
    auto engine = engine_.lock();
    if (!engine || !engine->dataStore->action(actionID_)) return;
    engine->dataStore.edit([&](DataStore& store) {
        for (auto& action : store.actions)
            if (action.id == actionID_) {
                action.data = data;
                break;
            }
    });
    follower_.dataChanged(data);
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
                    for (auto& action : store.actions)
                        if (action.id == actionID_) {
                            action = *value;
                            break;
                        }
                });
            }};
}

void ActionDataModel::schedulePersistChanges() {
    if (auto engine = engine_.lock()) engine->schedulePersistChanges();
}

QString ActionDataModel::name() const {
    auto action = current();
    return action ? QString::fromStdString(action->name) : QString();
}

QString ActionDataModel::pluginClass() const {
    auto action = current();
    return action ? QString::fromStdString(action->pluginClass) : QString();
}

QString ActionDataModel::formName() const {
    return QString::fromUtf8(editorForm(pluginClass().toStdString()).name.data());
}

QVariantList ActionDataModel::parameterRows() const {
    QVariantList rows;
    for (const auto& [key, value] : data()) {
        Json json;
        to_json(json, value);
        rows.append(QVariantMap{{QStringLiteral("key"), QString::fromStdString(key)},
                                {QStringLiteral("value"), QString::fromStdString(json.dump())}});
    }
    return rows;
}

QString ActionDataModel::stringValue(const QString& key, const QString& fallback) const {
    return QString::fromStdString(readString(data(), text(key), text(fallback)));
}

qint64 ActionDataModel::intValue(const QString& key, qint64 fallback) const {
    return readInt(data(), text(key), fallback);
}

double ActionDataModel::doubleValue(const QString& key, double fallback) const {
    return readDouble(data(), text(key), fallback);
}

bool ActionDataModel::boolValue(const QString& key, bool fallback) const {
    return readBool(data(), text(key), fallback);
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
    return editor::actionTypeValue(data());
}

void ActionDataModel::formAppeared() {
    follower_.formAppeared();
}

}  // namespace qivra::editor
