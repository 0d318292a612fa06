#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <set>
#include <string>

#include "editor/Binding.h"
#include "engine/QVEngine.h"

namespace qivra::editor {

// The one binding every Preferences pane edits through: a read copies the
// engine store's preferences; a write replaces them in place, announced to
// every observer of the engine at once, and asks for no save (the store
// reaches its file with the engine's next save). Main thread.
Binding<Preferences> preferencesBinding(std::shared_ptr<QVEngine> engine);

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
    PrefsPaneModel(Binding<Preferences> prefs, std::set<std::string, std::less<>> flags,
                   std::set<std::string, std::less<>> integers, QObject* parent = nullptr);

    QVariantMap values() const;
    // Writes a field the pane owns; any other name writes nothing.
    Q_INVOKABLE void setFlag(const QString& field, bool on);
    Q_INVOKABLE void setInteger(const QString& field, qint64 value);

Q_SIGNALS:
    void changed();

protected:
    Preferences prefs() const { return prefs_.get(); }
    template <class Change>
    void edit(Change&& change) {
        editBound(prefs_, std::forward<Change>(change));
    }

private:
    Binding<Preferences> prefs_;
    std::set<std::string, std::less<>> flags_;
    std::set<std::string, std::less<>> integers_;
};

}  // namespace qivra::editor
