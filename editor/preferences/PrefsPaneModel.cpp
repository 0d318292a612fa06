#include "editor/preferences/PrefsPaneModel.h"

#include <type_traits>

namespace qivra::editor {

Binding<Preferences> preferencesBinding(std::shared_ptr<QVEngine> engine) {
    return {[engine] { return engine->dataStore->preferences; },
            [engine](Preferences preferences) {
                engine->dataStore.edit(
                    [&](DataStore& store) { store.preferences = std::move(preferences); });
            }};
}

PrefsPaneModel::PrefsPaneModel(Binding<Preferences> prefs, std::set<std::string, std::less<>> flags,
                               std::set<std::string, std::less<>> integers, QObject* parent)
    : QObject(parent),
      prefs_(std::move(prefs)),
      flags_(std::move(flags)),
      integers_(std::move(integers)) {}

QVariantMap PrefsPaneModel::values() const {
    QVariantMap map;
    auto current = prefs();
    Preferences::forEachField(current, [&](std::string_view key, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        const auto name = [key] { return QString::fromUtf8(key.data(), key.size()); };
        if constexpr (std::is_same_v<Field, bool>) {
            if (flags_.contains(key)) map.insert(name(), field);
        } else if constexpr (std::is_same_v<Field, std::int64_t>) {
            if (integers_.contains(key)) map.insert(name(), static_cast<qint64>(field));
        }
    });
    return map;
}

void PrefsPaneModel::setFlag(const QString& field, bool on) {
    const auto name = field.toStdString();
    if (!flags_.contains(name)) return;
    edit([&](Preferences& edited) {
        Preferences::forEachField(edited, [&](std::string_view key, auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
                if (key == name) value = on;
        });
    });
}

void PrefsPaneModel::setInteger(const QString& field, qint64 number) {
    const auto name = field.toStdString();
    if (!integers_.contains(name)) return;
    edit([&](Preferences& edited) {
        Preferences::forEachField(edited, [&](std::string_view key, auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::int64_t>)
                if (key == name) value = number;
        });
    });
}

}  // namespace qivra::editor
