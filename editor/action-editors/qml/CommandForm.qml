import QtQuick
import QtQuick.Layouts

// The frame every command form stands in: a stack of rows 8 apart over the
// command (`model`, an ActionDataModel) and what its rules show (`view`,
// re-read after every change of the store).
ColumnLayout {
    id: form

    property var model: null
    readonly property var view: model ? (model.revision, model.formView())
                                      : ({rows: [], options: [], picked: -1, help: "", note: "", fieldKeys: {}, placeholders: {},
                                         choices: [], values: {}})

    function shows(row) {
        return view.rows.indexOf(row) >= 0
    }
    function placeholder(id) {
        return view.placeholders[id] !== undefined ? view.placeholders[id] : ""
    }
    function value(id) {
        return view.values[id] !== undefined ? view.values[id] : ""
    }
    function fieldKey(id) {
        return view.fieldKeys[id] !== undefined ? view.fieldKeys[id] : id
    }

    spacing: 8
}
