import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a window command ("WindowShortcut"): the rows of the chosen
// command only.
CommandForm {
    id: form

    readonly property var corners: [{text: qsTr("Top-Left"), value: 0}, {text: qsTr("Top-Right"), value: 1},
                                    {text: qsTr("Bottom-Right"), value: 2}, {text: qsTr("Bottom-Left"), value: 3}]
    readonly property int origin: model ? (model.revision, model.intValue("origin", 0)) : 0

    component PairRow: RowLayout {
        id: pair
        property string firstLabel: ""
        property string firstKey: ""
        property string secondLabel: ""
        property string secondKey: ""
        property string unit: ""
        property string help: ""
        property string title: "0"
        spacing: 8
        Label { text: pair.firstLabel; Layout.preferredWidth: 100; horizontalAlignment: Text.AlignRight }
        FormNumberField {
            model: form.model
            key: pair.firstKey
            placeholderText: pair.title
            accessibleName: pair.firstLabel.replace(/:$/, "").replace(/^% /, "")
            ToolTip.visible: pair.help !== "" && hovered
            ToolTip.text: pair.help
        }
        Label { text: pair.secondLabel }
        FormNumberField {
            model: form.model
            key: pair.secondKey
            placeholderText: pair.title
            accessibleName: pair.secondLabel.replace(/:$/, "").replace(/^% /, "")
            ToolTip.visible: pair.help !== "" && hovered
            ToolTip.text: pair.help
        }
        Label { text: pair.unit }
    }

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Window Command")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Acts on the frontmost app (the one in front before you clicked Qivra).")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    EditorPicker {
        visible: form.shows("corner")
        Layout.fillWidth: true
        label: qsTr("Corner:")
        help: qsTr("Which screen corner to place the window in. X and Y are inset from that corner (0, 0 is flush).")
        options: form.corners
        selection: form.origin
        onPicked: value => form.model.setInt("origin", value)
    }
    EditorPicker {
        visible: form.shows("origin")
        Layout.fillWidth: true
        label: qsTr("Origin:")
        help: qsTr("Which corner of the window stays in place while resizing.")
        options: form.corners
        selection: form.origin
        onPicked: value => form.model.setInt("origin", value)
    }
    PairRow {
        visible: form.shows("position")
        firstLabel: qsTr("X:"); firstKey: "x"; secondLabel: qsTr("Y:"); secondKey: "y"; unit: qsTr("pixels")
        help: form.view.picked === 8 ? qsTr("Inset from the chosen screen corner. Leave at 0, 0 to sit flush in that corner.")
                                     : qsTr("Relative offset in pixels (can be negative).")
    }
    PairRow {
        visible: form.shows("size")
        firstLabel: qsTr("Width:"); firstKey: "width"; secondLabel: qsTr("Height:"); secondKey: "height"; unit: qsTr("pixels")
    }
    PairRow {
        visible: form.shows("percent")
        title: "100"
        firstLabel: qsTr("Width:"); firstKey: "widthPercent"; secondLabel: qsTr("% Height:"); secondKey: "heightPercent"; unit: "%"
        help: qsTr("Percent of the current size. 100 keeps the size; 50 halves it; 200 doubles it.")
    }
    PairRow {
        visible: form.shows("screenPercent")
        title: "100"
        firstLabel: qsTr("Width:"); firstKey: form.fieldKey("screenWidth")
        secondLabel: qsTr("% Height:"); secondKey: form.fieldKey("screenHeight"); unit: qsTr("% of screen")
        help: qsTr("Percent of the visible screen. 50 × 100 is a half-screen window.")
    }
    FormToggle {
        visible: form.shows("center")
        model: form.model
        key: "centerH"
        fallback: true
        text: qsTr("Center horizontally")
    }
    FormToggle {
        visible: form.shows("center")
        model: form.model
        key: "centerV"
        fallback: true
        text: qsTr("Center vertically")
    }
    RowLayout {
        visible: form.shows("scroll")
        spacing: 8
        Label { text: qsTr("Amount:"); Layout.preferredWidth: 100; horizontalAlignment: Text.AlignRight }
        FormNumberField {
            model: form.model
            key: "scrollCount"
            fallback: 1
            whole: true
            placeholderText: "1"
            Layout.preferredWidth: 60
            accessibleName: qsTr("Amount")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("How far to scroll.")
        }
        EditorPicker {
            boxWidth: 80
            help: qsTr("Scroll unit")
            options: [{text: qsTr("lines"), value: 0}, {text: qsTr("pages"), value: 1}]
            selection: form.model ? (form.model.revision, form.model.intValue("scrollUnit", 0)) : 0
            onPicked: value => form.model.setInt("scrollUnit", value)
        }
    }
    Item { Layout.fillHeight: true }
}
