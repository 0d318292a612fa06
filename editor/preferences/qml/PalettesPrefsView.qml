import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Palettes pane over a PalettesPrefsModel (`model`).
ColumnLayout {
    id: page

    required property var model

    spacing: 12

    component SliderRow: RowLayout {
        id: row
        property string title
        property string field
        property real from
        property real to
        property real step
        property string label
        property int labelWidth: 44
        Label { text: row.title }
        Slider {
            objectName: row.field
            Layout.minimumWidth: 120
            Layout.fillWidth: true
            from: row.from
            to: row.to
            stepSize: row.step
            snapMode: Slider.SnapOnRelease
            value: page.model.values[row.field]
            Accessible.name: row.title.replace(/:$/, "")
            onMoved: page.model.setInteger(row.field, Math.floor(value))
        }
        Label {
            Layout.preferredWidth: row.labelWidth
            horizontalAlignment: Text.AlignRight
            font.family: "monospace"
            text: row.label
        }
    }

    Item { implicitHeight: 12 }
    ColumnLayout {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        spacing: 12

        PrefsHeading { text: qsTr("Palette default parameters") }
        GroupBox {
            Layout.fillWidth: true
            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 12
                PrefsHeading { level: 2; text: qsTr("Palette Display") }
                CheckBox {
                    text: qsTr("Show when activated")
                    Accessible.name: text
                    checked: page.model.values.paletteShowActive
                    onToggled: page.model.setFlag("paletteShowActive", checked)
                }
                CheckBox {
                    text: qsTr("Reduce to title when pointer outside")
                    Accessible.name: text
                    checked: page.model.values.paletteTitleOutside
                    onToggled: page.model.setFlag("paletteTitleOutside", checked)
                }
                SliderRow {
                    title: qsTr("Transparency when pointer outside:")
                    field: "paletteOutsideTransparency"
                    from: 0; to: 100; step: 5
                    labelWidth: 48
                    label: page.model.transparencyLabel
                }
                RowLayout {
                    Label { text: qsTr("Location origin:") }
                    ComboBox {
                        objectName: "locationOrigin"
                        Layout.preferredWidth: 200
                        model: page.model.originLabels
                        currentIndex: page.model.originIndex
                        displayText: currentIndex < 0 ? "" : currentText
                        Accessible.name: qsTr("Location origin")
                        onActivated: index => page.model.chooseOrigin(index)
                    }
                }
                RowLayout {
                    spacing: 8
                    Label { text: qsTr("Default location:") }
                    Label { text: qsTr("x:") }
                    PrefsNumberField {
                        objectName: "locationX"
                        Layout.preferredWidth: 60
                        placeholderText: "32"
                        value: page.model.locationX
                        Accessible.name: qsTr("Default location x")
                        onCommit: text => page.model.commitLocationX(text)
                    }
                    Label { text: qsTr("y:") }
                    PrefsNumberField {
                        objectName: "locationY"
                        Layout.preferredWidth: 60
                        placeholderText: "32"
                        value: page.model.locationY
                        Accessible.name: qsTr("Default location y")
                        onCommit: text => page.model.commitLocationY(text)
                    }
                }
                MenuSeparator { Layout.fillWidth: true }
                PrefsHeading { level: 2; text: qsTr("Palette Button") }
                SliderRow {
                    title: qsTr("Number in width:")
                    field: "paletteItemsInWidth"
                    from: 1; to: 16; step: 1
                    labelWidth: 24
                    label: String(page.model.values.paletteItemsInWidth)
                }
                RowLayout {
                    Label { text: qsTr("Type:") }
                    ComboBox {
                        objectName: "itemsType"
                        Layout.preferredWidth: 180
                        model: page.model.typeLabels
                        currentIndex: page.model.typeIndex
                        displayText: currentIndex < 0 ? "" : currentText
                        Accessible.name: qsTr("Button type")
                        onActivated: index => page.model.chooseType(index)
                    }
                }
                SliderRow {
                    title: qsTr("Image size:")
                    field: "paletteItemsImageSize"
                    from: 8; to: 128; step: 4
                    label: page.model.imageSizeLabel
                }
                SliderRow {
                    title: qsTr("Font size:")
                    field: "paletteItemsFontSize"
                    from: 6; to: 48; step: 1
                    label: page.model.fontSizeLabel
                }
            }
        }
        RowLayout {
            Label { text: qsTr("Delay before deactivating palettes:") }
            PrefsNumberField {
                objectName: "deactivateDelay"
                Layout.preferredWidth: 60
                placeholderText: "1.0"
                value: page.model.delayText
                Accessible.name: qsTr("Delay before deactivating palettes in seconds")
                onCommit: text => page.model.commitDelay(text)
            }
            Label {
                text: qsTr("(in seconds, format 0.0)")
                font.pixelSize: 11
                color: page.palette.placeholderText
            }
        }
    }
    Item { Layout.fillHeight: true }
}
