import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Palettes workspace: the table of palettes (a click selects a row, a
// right-click selects it and opens its menu) over the editor of the
// selected palette.
SplitView {
    id: view

    required property var list
    required property var detail

    orientation: Qt.Vertical

    // The columns' widths, shared by the header and the rows; the name
    // takes what is left.
    readonly property var widths: [24, 200, 120, 140, 60]

    ColumnLayout {
        SplitView.minimumHeight: 200
        SplitView.preferredHeight: 200
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 4
            spacing: 0
            Repeater {
                model: ["", qsTr("Name"), qsTr("Launchers"), qsTr("Items"), qsTr("Used By")]
                Label {
                    required property string modelData
                    required property int index
                    Layout.preferredWidth: view.widths[index]
                    Layout.minimumWidth: index === 1 ? 140 : view.widths[index]
                    Layout.maximumWidth: index === 1 ? Infinity : view.widths[index]
                    Layout.fillWidth: index === 1
                    elide: Text.ElideRight
                    text: modelData
                    font.pixelSize: 11
                    font.bold: true
                    color: view.palette.placeholderText
                    topPadding: 4
                    bottomPadding: 4
                }
            }
        }
        ListView {
            id: rows
            objectName: "paletteRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: view.list
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Palettes")
            delegate: ItemDelegate {
                id: row
                required property var paletteID
                required property string name
                required property string launcherSummary
                required property string itemsSummary
                required property bool selected
                required property int index
                width: rows.width
                highlighted: selected
                padding: 4
                leftPadding: 8
                Accessible.name: name
                Accessible.onPressAction: view.list.select(paletteID)
                background: Rectangle {
                    color: row.selected ? Qt.rgba(row.palette.highlight.r, row.palette.highlight.g, row.palette.highlight.b, 0.15)
                                        : row.index % 2 ? Qt.rgba(row.palette.mid.r, row.palette.mid.g, row.palette.mid.b, 0.08)
                                                        : "transparent"
                }
                TapHandler {
                    onTapped: view.list.select(row.paletteID)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: {
                        view.list.select(row.paletteID)
                        rowMenu.paletteID = row.paletteID
                        rowMenu.popup()
                    }
                }
                contentItem: RowLayout {
                    spacing: 0
                    Image {
                        Layout.preferredWidth: view.widths[0]
                        Layout.maximumWidth: view.widths[0]
                        fillMode: Image.Pad
                        sourceSize: Qt.size(12, 12)
                        source: "image://symbol/square.grid.3x3?color=" + encodeURIComponent(row.palette.highlight)
                    }
                    Label {
                        Layout.preferredWidth: view.widths[1]
                        Layout.minimumWidth: 140
                        Layout.fillWidth: true
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                    RowLayout {
                        Layout.preferredWidth: view.widths[2]
                        Layout.maximumWidth: view.widths[2]
                        spacing: 4
                        Image {
                            sourceSize: Qt.size(10, 10)
                            source: "image://symbol/keyboard.badge.ellipsis?color=purple"
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.launcherSummary
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            color: row.palette.placeholderText
                        }
                    }
                    Label {
                        Layout.preferredWidth: view.widths[3]
                        Layout.maximumWidth: view.widths[3]
                        text: row.itemsSummary
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: row.palette.placeholderText
                    }
                    Label {
                        Layout.preferredWidth: view.widths[4]
                        Layout.maximumWidth: view.widths[4]
                        text: "—"
                        font.pixelSize: 11
                        opacity: 0.3
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 12
            color: view.palette.window
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                ListFooterButton {
                    objectName: "addPaletteButton"
                    glyph: "add"
                    helpText: qsTr("Add palette")
                    onClicked: view.list.addPalette()
                }
                ListFooterButton {
                    objectName: "deletePaletteButton"
                    glyph: "remove"
                    helpText: qsTr("Delete palette")
                    enabled: view.list.removeEnabled
                    onClicked: view.list.deletePalette()
                }
                Item { Layout.fillWidth: true }
                Label {
                    text: view.list.countText
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
            }
        }
    }
    Item {
        SplitView.minimumHeight: 280
        SplitView.fillHeight: true
        ScrollView {
            anchors.fill: parent
            visible: view.detail.exists
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            PaletteDetailView {
                width: parent.width
                detail: view.detail
            }
        }
    }

    Menu {
        id: rowMenu
        property var paletteID: -1
        MenuItem {
            text: qsTr("Edit")
            onTriggered: view.list.runRowMenu(rowMenu.paletteID, "Edit")
        }
        MenuItem {
            text: qsTr("Duplicate")
            onTriggered: view.list.runRowMenu(rowMenu.paletteID, "Duplicate")
        }
        MenuSeparator {}
        MenuItem {
            text: qsTr("Delete")
            onTriggered: view.list.runRowMenu(rowMenu.paletteID, "Delete")
        }
    }
}
