#include "editor/preferences/PrefsPaneModel.h"

#include <type_traits>
#include <utility>

namespace qivra::editor {

PreferencesBinding preferencesBinding(std::shared_ptr<QVEngine> engine) {
    return {[engine]() -> const Preferences& { return engine->dataStore->preferences; },
            [engine](const std::function<void(Preferences&)>& change) {
                engine->dataStore.edit([&](DataStore& store) { change(store.preferences); });
            }};
}

template <class Field>
std::vector<QString> PrefsPaneModel::ownedByPosition(
    const std::set<std::string, std::less<>>& owned) {
    std::vector<QString> names;
    const Preferences layout;
    Preferences::forEachField(layout, [&](std::string_view key, const auto& field) {
        const bool mine =
            std::is_same_v<std::decay_t<decltype(field)>, Field> && owned.contains(key);
        names.push_back(mine ? QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))
                             : QString());
    });
    return names;
}

template <class Field>
std::optional<std::size_t> PrefsPaneModel::positionOf(const QString& name) const {
    const auto& owned = std::is_same_v<Field, bool> ? flags_ : integers_;
    for (std::size_t position = 0; position < owned.size(); ++position)
        if (!owned[position].isNull() && owned[position] == name) return position;
    return std::nullopt;
}

PrefsPaneModel::PrefsPaneModel(PreferencesBinding prefs, std::set<std::string, std::less<>> flags,
                               std::set<std::string, std::less<>> integers, QObject* parent)
    : QObject(parent),
      prefs_(std::move(prefs)),
      flags_(ownedByPosition<bool>(flags)),
      integers_(ownedByPosition<std::int64_t>(integers)) {}

QVariantMap PrefsPaneModel::values() const {
    std::size_t position = 0;
    Preferences::forEachField(prefs(), [&](std::string_view, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        const std::size_t at = position++;
        QVariant now;
        if constexpr (std::is_same_v<Field, bool>) {
            if (flags_[at].isNull()) return;
            now = field;
        } else if constexpr (std::is_same_v<Field, std::int64_t>) {
            if (integers_[at].isNull()) return;
            now = static_cast<qint64>(field);
        } else {
            return;
        }
        const QString& name = std::is_same_v<Field, bool> ? flags_[at] : integers_[at];
        if (const auto kept = std::as_const(values_).find(name);
            kept == values_.cend() || *kept != now)
            values_.insert(name, now);
    });
    return values_;
}

void PrefsPaneModel::setFlag(const QString& field, bool on) {
    const auto position = positionOf<bool>(field);
    if (!position) return;
    edit([&](Preferences& edited) {
        std::size_t at = 0;
        Preferences::forEachField(edited, [&](std::string_view, auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
                if (at == *position) value = on;
            ++at;
        });
    });
}

void PrefsPaneModel::setInteger(const QString& field, qint64 number) {
    const auto position = positionOf<std::int64_t>(field);
    if (!position) return;
    edit([&](Preferences& edited) {
        std::size_t at = 0;
        Preferences::forEachField(edited, [&](std::string_view, auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::int64_t>)
                if (at == *position) value = number;
            ++at;
        });
    });
}

}  // namespace qivra::editor
