#include "editor/action-editors/GenericDataEditor.h"

#include <array>

namespace qivra::editor {

namespace GenericDataEditor {

std::string valueText(const AnyCodable& value) {
    static constexpr std::array<const char*, 8> kinds{"string", "int",   "double",     "bool",
                                                      "data",   "array", "dictionary", "null"};
    const auto kind = value.kind();
    if (kind == AnyCodable::Kind::String) return *value.stringValue();
    if (kind == AnyCodable::Kind::Null) return "null";
    const std::string name = kinds[static_cast<std::size_t>(kind)];
    if (kind == AnyCodable::Kind::Data)
        return name + "(" + std::to_string(value.dataValue()->size()) + " bytes)";
    Json json;
    to_json(json, value);
    return name + "(" + json.dump() + ")";
}

FormRules rules() {
    FormRules rules;
    rules.normalized = forms::writesNothing;
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        // The map's order is byte order, which for UTF-8 keys is code point order.
        for (const auto& entry : data)
            view.rows.push_back(entry.first);
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t) { return data; };
    return rules;
}

}  // namespace GenericDataEditor

namespace {

QStringList keysOf(const ActionData& data) {
    QStringList keys;
    for (const auto& entry : data)
        keys.append(QString::fromStdString(entry.first));
    return keys;
}

}  // namespace

GenericDataEditorModel::GenericDataEditorModel(DataBinding data, QObject* parent)
    : QObject(parent), data_(std::move(data)), keys_(keysOf(data_.get())) {}

QString GenericDataEditorModel::valueText(const QString& key) const {
    const auto data = data_.get();
    const auto found = data.find(key.toStdString());
    return found == data.end()
               ? QString()
               : QString::fromStdString(GenericDataEditor::valueText(found->second));
}

void GenericDataEditorModel::refresh() {
    ++revision_;
    if (auto keys = keysOf(data_.get()); keys != keys_) {
        keys_ = std::move(keys);
        Q_EMIT keysChanged();
    }
    Q_EMIT changed();
}

void GenericDataEditorModel::setNewKey(const QString& key) {
    if (key == newKey_) return;
    newKey_ = key;
    Q_EMIT changed();
}

void GenericDataEditorModel::setNewValue(const QString& value) {
    if (value == newValue_) return;
    newValue_ = value;
    Q_EMIT changed();
}

void GenericDataEditorModel::setValue(const QString& key, const QString& text) {
    writeEntry(data_, key.toStdString(), text.toStdString());
}

void GenericDataEditorModel::add() {
    if (newKey_.isEmpty()) return;
    writeEntry(data_, newKey_.toStdString(), newValue_.toStdString());
    newKey_.clear();
    newValue_.clear();
    Q_EMIT changed();
}

}  // namespace qivra::editor
