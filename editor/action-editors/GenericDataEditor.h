#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

#include "editor/action-editors/FormRules.h"
#include "editor/action-editors/ParameterBindings.h"

namespace qivra::editor {

namespace GenericDataEditor {
// The text a value shows as: a string itself; any other value its kind and
// payload ("int(5)", "bool(true)", "array([1,2])", "data(3 bytes)"), and
// "null" for null.
std::string valueText(const AnyCodable& value);
// The form of a command of no known kind: one row per key, nothing written
// when shown, no picker.
FormRules rules();
}  // namespace GenericDataEditor

// The plain parameter form: every key of the map as text, edits stored as
// strings, and a row that adds a key. Never removes or renames a key. Main
// thread only.
class GenericDataEditorModel final : public QObject {
    Q_OBJECT
    // The keys in code point order; changes only with the set of keys, so
    // that a row being typed in stays while its value changes.
    Q_PROPERTY(QStringList keys READ keys NOTIFY keysChanged)
    // Bind the values with it.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString newKey READ newKey WRITE setNewKey NOTIFY changed)
    Q_PROPERTY(QString newValue READ newValue WRITE setNewValue NOTIFY changed)

public:
    explicit GenericDataEditorModel(DataBinding data, QObject* parent = nullptr);

    QStringList keys() const { return keys_; }
    int revision() const { return revision_; }
    // The text of `key`'s value (GenericDataEditor::valueText), empty for a
    // missing key.
    Q_INVOKABLE QString valueText(const QString& key) const;
    QString newKey() const { return newKey_; }
    void setNewKey(const QString& key);
    QString newValue() const { return newValue_; }
    void setNewValue(const QString& value);

    // Stores `text` under `key` as a string, whatever the key held.
    Q_INVOKABLE void setValue(const QString& key, const QString& text);
    // Stores the typed value under the typed key (a key of spaces counts,
    // an existing key is overwritten), then empties both fields; an empty
    // key does nothing.
    Q_INVOKABLE void add();
    // The parameters changed elsewhere.
    void refresh();

Q_SIGNALS:
    void changed();
    void keysChanged();

private:
    DataBinding data_;
    QStringList keys_;
    int revision_ = 0;
    QString newKey_;
    QString newValue_;
};

}  // namespace qivra::editor
