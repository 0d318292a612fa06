#include "editor/preferences/PrefsPaneModel.h"

#include <type_traits>
#include <utility>

namespace qivra::editor {

PreferencesBinding preferencesBinding(std::shared_ptr<QVEngine> engine) {
    return {[engine]() -> const Preferences& { return *engine->dataStore->preferences; },
            [engine](const PreferencesBinding::Change& change) {
                engine->dataStore.edit([&](DataStore& store) { change(*store.preferences); });
            },
            [engine](std::size_t position, const PreferencesBinding::Change& change) {
                engine->dataStore.edit(
                    [&](DataStore& store) { change(store.preferences.ownField(position)); });
            }};
}

PrefsPaneModel::PrefsPaneModel(PreferencesBinding prefs, const FieldNames& flags,
                               const FieldNames& integers, const FieldNames& alsoShown,
                               QObject* parent)
    : QObject(parent), prefs_(std::move(prefs)) {
    std::size_t position = 0;
    Preferences::forEachMember([&](std::string_view key, auto member) {
        using Member = decltype(member);
        const std::size_t at = position++;
        bool owned = false;
        if constexpr (std::is_same_v<Member, bool Preferences::*>)
            owned = flags.contains(key);
        else if constexpr (std::is_same_v<Member, std::int64_t Preferences::*>)
            owned = integers.contains(key);
        if constexpr (std::is_constructible_v<decltype(Owned::member), Member>) {
            if (owned) {
                owned_.push_back({QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                                  at, member});
                ownedFields_.set(at);
            }
        }
        if (owned || alsoShown.contains(key)) shownFields_.set(at);
    });
    stale_ = ownedFields_;
}

template <class Member, class Value>
void PrefsPaneModel::write(const QString& name, Value value) {
    for (const Owned& field : owned_) {
        const auto* member = std::get_if<Member>(&field.member);
        if (!member || field.name != name) continue;
        const auto change = [&](Preferences& edited) { edited.** member = value; };
        if (prefs_.editField)
            prefs_.editField(field.position, change);
        else
            prefs_.edit(change);
        return;
    }
}

QVariantMap PrefsPaneModel::values() const {
    if (stale_.none()) return values_;
    if (!values_.isDetached() || entries_.empty()) {
        // Gives the map a copy of its own, so the entries found stay ours.
        entries_.clear();
        for (const Owned& field : owned_)
            entries_.push_back(&values_[field.name]);
    }
    const Preferences& now = prefs();
    for (std::size_t index = 0; index < owned_.size(); ++index) {
        const Owned& field = owned_[index];
        if (!stale_[field.position]) continue;
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), bool Preferences::*>)
                    entries_[index]->setValue(now.*member);
                else
                    entries_[index]->setValue(static_cast<qint64>(now.*member));
            },
            field.member);
    }
    stale_.reset();
    return values_;
}

void PrefsPaneModel::setFlag(const QString& field, bool on) {
    write<bool Preferences::*>(field, on);
}

void PrefsPaneModel::setInteger(const QString& field, qint64 number) {
    write<std::int64_t Preferences::*>(field, static_cast<std::int64_t>(number));
}

void PrefsPaneModel::noteChanged(const Preferences::FieldSet& changedFields) {
    if ((changedFields & shownFields_).none()) return;
    stale_ |= changedFields & ownedFields_;
    Q_EMIT changed();
}

}  // namespace qivra::editor
