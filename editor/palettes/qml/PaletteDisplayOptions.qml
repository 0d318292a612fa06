import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// How a palette looks and where it stands: two rows of two groups. The
// sliders show the stored number until moved; the location fields read
// integers in the user's number format.
ColumnLayout {
    id: options

    required property var detail

    spacing: 12

    component Heading: Label {
        font.pixelSize: 10
        font.bold: true
        color: options.palette.placeholderText
    }
    component SmallLabel: Label {
        font.pixelSize: 11
    }
    component Toggle: CheckBox {
        font.pixelSize: 11
        Accessible.name: text
    }
    component SliderRow: RowLayout {
        id: sliderRow
        property string label: ""
        property string valueText: ""
        property real value: 0
        property real from: 0
        property real to: 100
        property real step: 1
        property int valueWidth: 40
        signal moved(real value)
        spacing: 4
        SmallLabel { text: sliderRow.label }
        Slider {
            Layout.minimumWidth: 80
            from: sliderRow.from
            to: sliderRow.to
            stepSize: sliderRow.step
            snapMode: Slider.SnapAlways
            value: sliderRow.value
            Accessible.name: sliderRow.label.replace("\n", " ").replace(/:$/, "")
            onMoved: sliderRow.moved(value)
        }
        SmallLabel {
            Layout.preferredWidth: sliderRow.valueWidth
            horizontalAlignment: Text.AlignRight
            font.family: "monospace"
            text: sliderRow.valueText
        }
    }
    // Takes only what can become an integer in the user's number format,
    // as the model reads it.
    component LocationField: TextField {
        Layout.preferredWidth: 44
        font.pixelSize: 11
        selectByMouse: true
        validator: IntValidator { locale: Qt.locale().name }
    }

    RowLayout {
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        spacing: 20
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6
            Heading { text: qsTr("Palette Display") }
            Toggle {
                text: qsTr("Show when activated")
                checked: options.detail.showOnActivate
                onToggled: options.detail.showOnActivate = checked
            }
            Toggle {
                text: qsTr("Reduce to title when pointer outside")
                checked: options.detail.titleOutside
                onToggled: options.detail.titleOutside = checked
            }
            SliderRow {
                label: qsTr("Transparency when\npointer outside:")
                from: 0; to: 100; step: 5
                valueWidth: 36
                value: options.detail.outsideTransparency
                valueText: options.detail.transparencyText
                onMoved: value => options.detail.outsideTransparency = value
            }
        }
        Rectangle { implicitWidth: 1; implicitHeight: 80; color: options.palette.mid }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6
            RowLayout {
                SmallLabel { text: qsTr("Location origin:") }
                ComboBox {
                    Layout.maximumWidth: 180
                    font.pixelSize: 11
                    model: options.detail.originOptions
                    currentIndex: options.detail.locationOrigin
                    Accessible.name: qsTr("Location origin")
                    onActivated: index => options.detail.locationOrigin = index
                }
            }
            RowLayout {
                spacing: 8
                SmallLabel { text: qsTr("Default location:") }
                SmallLabel { text: qsTr("x:") }
                LocationField {
                    objectName: "locationXField"
                    text: options.detail.locXText
                    Accessible.name: qsTr("Location x")
                    onTextEdited: options.detail.locXText = text
                }
                SmallLabel { text: qsTr("y:") }
                LocationField {
                    objectName: "locationYField"
                    text: options.detail.locYText
                    Accessible.name: qsTr("Location y")
                    onTextEdited: options.detail.locYText = text
                }
                ToolButton {
                    objectName: "pickLocationButton"
                    flat: true
                    icon.source: "image://symbol/scope?color=" + encodeURIComponent(options.palette.windowText)
                    display: AbstractButton.IconOnly
                    text: qsTr("Click anywhere on screen to set location")
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.text: text
                    // Over the editor window's display, which the picker covers.
                    onClicked: {
                        const shown = options.Window.window ? options.Window.window.screen : null
                        if (shown)
                            options.detail.showLocationPicker(shown.virtualX, shown.virtualY)
                        else
                            options.detail.showLocationPicker()
                    }
                }
            }
        }
        Item { Layout.fillWidth: true }
    }
    RowLayout {
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        spacing: 20
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6
            Heading { text: qsTr("Palette Button Display") }
            SliderRow {
                label: qsTr("Number in width:")
                from: 1; to: 16; step: 1
                valueWidth: 24
                value: options.detail.itemsInWidth
                valueText: options.detail.itemsInWidthText
                onMoved: value => options.detail.itemsInWidth = value
            }
            RowLayout {
                spacing: 4
                SmallLabel { text: qsTr("Type:") }
                ComboBox {
                    Layout.maximumWidth: 140
                    font.pixelSize: 11
                    model: options.detail.itemsTypeOptions
                    currentIndex: options.detail.itemsType
                    Accessible.name: qsTr("Type")
                    onActivated: index => options.detail.itemsType = index
                }
            }
        }
        Rectangle { implicitWidth: 1; implicitHeight: 60; color: options.palette.mid }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6
            SliderRow {
                label: qsTr("Icon size:")
                from: 8; to: 128; step: 4
                value: options.detail.itemsImageSize
                valueText: options.detail.imageSizeText
                onMoved: value => options.detail.itemsImageSize = value
            }
            SliderRow {
                label: qsTr("Font size:")
                from: 6; to: 48; step: 1
                value: options.detail.itemsFontSize
                valueText: options.detail.fontSizeText
                onMoved: value => options.detail.itemsFontSize = value
            }
        }
        Item { Layout.fillWidth: true }
    }
}
