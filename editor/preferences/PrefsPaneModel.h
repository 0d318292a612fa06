#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/QVEngine.h"

namespace qivra::editor {

// The one binding every Preferences pane and sheet edits through: `read`
// sees the engine store's preferences where they are (valid until the next
// change of the store), `edit` changes them in place, announced to every
// observer of the engine at once, and asks for no save (the store reaches
// its file with the engine's next save). Neither copies the record.
struct PreferencesBinding {
    std::function<const Preferences&()> read;
    std::function<void(const std::function<void(Preferences&)>&)> edit;
};
PreferencesBinding preferencesBinding(std::shared_ptr<QVEngine> engine);

// A pane of the Preferences window over that binding: its switches and
// whole-number fields by their stored names (`values`, written with
// setFlag and setInteger), and `changed` after every store change. The
// pane keeps no copy of the settings. Main thread only.
class PrefsPaneModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed)

public:
    // `flags` and `integers` name the Boolean and whole-number fields of
    // Preferences this pane may read and write.
    PrefsPaneModel(PreferencesBinding prefs, std::set<std::string, std::less<>> flags,
                   std::set<std::string, std::less<>> integers, QObject* parent = nullptr);

    QVariantMap values() const;
    // Writes a field the pane owns; any other name writes nothing.
    Q_INVOKABLE void setFlag(const QString& field, bool on);
    Q_INVOKABLE void setInteger(const QString& field, qint64 value);

Q_SIGNALS:
    void changed();

protected:
    const Preferences& prefs() const { return prefs_.read(); }
    void edit(const std::function<void(Preferences&)>& change) { prefs_.edit(change); }

private:
    // The field's name for QML at each position of Preferences::forEachField:
    // null where the pane does not own it, so a read compares no names.
    template <class Field>
    static std::vector<QString> ownedByPosition(const std::set<std::string, std::less<>>& owned);
    // The position of the owned field named `name` and kind `Field`, if any.
    template <class Field>
    std::optional<std::size_t> positionOf(const QString& name) const;

    PreferencesBinding prefs_;
    std::vector<QString> flags_;
    std::vector<QString> integers_;
    // The last `values`, brought up to date on each read: a read that finds
    // nothing changed hands out the same shared map.
    mutable QVariantMap values_;
};

}  // namespace qivra::editor
