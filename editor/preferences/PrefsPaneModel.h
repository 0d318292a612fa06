#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/QVEngine.h"

namespace qivra::editor {

// The one binding every Preferences pane and sheet edits through: `read`
// sees the engine store's preferences where they are (valid until the next
// change of the store), `edit` changes them in the store (which brings its
// spare record up to date first while a snapshot shares them), announced to
// every observer of the engine at once, and asks for no save (the store
// reaches its file with the engine's next save). A read never copies the
// record.
struct PreferencesBinding {
    using Change = std::function<void(Preferences&)>;
    std::function<const Preferences&()> read;
    std::function<void(const Change&)> edit;
    // As `edit`, for a change that writes the field at `position` (in
    // Preferences::forEachMember's order) and no other, so that the store
    // and what shows the settings need copy and compare only that field;
    // none: `edit` serves.
    std::function<void(std::size_t position, const Change&)> editField = {};
};
PreferencesBinding preferencesBinding(std::shared_ptr<QVEngine> engine);

// A pane of the Preferences window over that binding: its switches and
// whole-number fields by their stored names (`values`, written with
// setFlag and setInteger), and `changed` when a field it shows changed. The
// pane keeps no copy of the settings: the window tells it which fields each
// store change changed (noteChanged). Main thread only.
class PrefsPaneModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed)

public:
    using FieldNames = std::set<std::string, std::less<>>;

    // `flags` and `integers` name the Boolean and whole-number fields of
    // Preferences this pane may read and write; `alsoShown` the fields it
    // shows through operations of its own.
    PrefsPaneModel(PreferencesBinding prefs, const FieldNames& flags, const FieldNames& integers,
                   const FieldNames& alsoShown = {}, QObject* parent = nullptr);

    QVariantMap values() const;
    // Writes a field the pane owns; any other name writes nothing.
    Q_INVOKABLE void setFlag(const QString& field, bool on);
    Q_INVOKABLE void setInteger(const QString& field, qint64 value);

    // The store's preferences changed in the fields `changedFields`: the
    // pane says `changed` when it shows one of them.
    void noteChanged(const Preferences::FieldSet& changedFields);

Q_SIGNALS:
    void changed();

protected:
    const Preferences& prefs() const { return prefs_.read(); }
    void edit(const std::function<void(Preferences&)>& change) { prefs_.edit(change); }

private:
    struct Owned {
        QString name;
        std::size_t position = 0;
        std::variant<bool Preferences::*, std::int64_t Preferences::*> member;
    };
    // Writes `value` to the owned field named `name` whose member is a
    // `Member`, if there is one.
    template <class Member, class Value>
    void write(const QString& name, Value value);

    PreferencesBinding prefs_;
    std::vector<Owned> owned_;
    Preferences::FieldSet ownedFields_;
    Preferences::FieldSet shownFields_;
    // The owned fields `values_` has not caught up with: `values` reads only
    // these, and hands out the same shared map while there are none.
    mutable Preferences::FieldSet stale_;
    mutable QVariantMap values_;
    // Each owned field's entry in `values_` (in `owned_`'s order), written
    // in place while no copy handed out shares the map; found again by
    // name after the map was shared.
    mutable std::vector<QVariant*> entries_;
};

}  // namespace qivra::editor
