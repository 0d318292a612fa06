#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "editor/action-editors/MouseLocationPicker.h"
#include "editor/action-editors/MouseMovements.h"

namespace qivra::editor {

// The mouse form's list of movements and the details of the selected one,
// over the command's parameters (MouseMovements): every edit is written at
// once. Main thread only.
class MouseEditorModel final : public QObject {
    Q_OBJECT
    // [{summary, pause}] in list order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // -1: none.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    // The selected movement: {type (-1 for an unknown one), x, y, origin,
    // pause, amount, rows: ids of the detail rows shown, originLabel}; empty
    // without a selection.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY changed)
    // The Add menu and the Type picker: [{value, text, divider}].
    Q_PROPERTY(QVariantList typeOptions READ typeOptions CONSTANT)

public:
    // Without `picker` the location button does nothing.
    MouseEditorModel(DataBinding data, std::unique_ptr<MouseLocationPicker> picker,
                     QObject* parent = nullptr);
    ~MouseEditorModel() override;

    QVariantList rows() const;
    int selectedIndex() const;
    QVariantMap detail() const;
    QVariantList typeOptions() const;

    // The form is shown: the list is read from the parameters.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE void add(int type);
    Q_INVOKABLE void deleteSelected();
    // Fields of the selected movement.
    Q_INVOKABLE void setType(int type);
    Q_INVOKABLE void setOrigin(const QString& origin);
    // "x", "y", "pauseAfter", or "amount" (a whole number into x); text in
    // the user's locale that does not read writes nothing.
    Q_INVOKABLE bool setNumberText(const QString& field, const QString& text);
    // Shows the picker for the selected movement.
    Q_INVOKABLE void pickLocation();
    // The parameters changed elsewhere (the area picker): redraw.
    void refresh() { Q_EMIT changed(); }

    const MouseMovements& movements() const { return movements_; }

Q_SIGNALS:
    void changed();

private:
    std::optional<MouseMovement> selected() const;
    void edit(const std::function<void(MouseMovement&)>& change);

    MouseMovements movements_;
    std::unique_ptr<MouseLocationPicker> picker_;
    // The rows as last read, made again after each change (a list of a
    // thousand movements is read by several bindings).
    mutable std::optional<QVariantList> rows_;
};

}  // namespace qivra::editor
