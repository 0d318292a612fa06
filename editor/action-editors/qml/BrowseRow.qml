import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The row the three browse rows share: label, the chosen item (icon and
// name, full path as tooltip) or a placeholder, and the browse button.
// `browser` is a BrowsePanels; `chosen(path, displayName)` reports a choice.
RowLayout {
    id: row

    property string label: ""
    property string path: ""
    // "application", "file" or "folder"
    property string kind: "file"
    property var browser: null
    property string buttonText: qsTr("Browse")
    property string placeholder: qsTr("Click Browse to select  →")
    property int iconSize: 18
    property bool canChooseDirectories: false
    property var nameFilters: []
    property string startingDirectory: ""
    signal chosen(string path, string displayName)

    spacing: 8
    Label {
        text: row.label
        horizontalAlignment: Text.AlignRight
        Layout.preferredWidth: 100
        textFormat: Text.PlainText
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        visible: row.path !== ""
        Image {
            sourceSize: Qt.size(row.iconSize, row.iconSize)
            source: "image://symbol/" + (row.kind === "folder" ? "folder.fill"
                                         : row.kind === "application" ? "app.fill" : "doc")
                    + "?color=" + encodeURIComponent(row.kind === "folder" ? row.palette.highlight
                                                                         : row.palette.windowText)
        }
        Label {
            objectName: row.objectName !== "" ? row.objectName + "Name" : ""
            Layout.fillWidth: true
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
            text: row.browser ? row.browser.displayName(row.path, row.kind) : ""
            ToolTip.visible: hover.hovered
            ToolTip.text: row.path
            HoverHandler { id: hover }
        }
    }
    Label {
        Layout.fillWidth: true
        visible: row.path === ""
        text: row.placeholder
        color: row.palette.placeholderText
        textFormat: Text.PlainText
    }
    Button {
        objectName: row.objectName !== "" ? row.objectName + "Button" : ""
        text: row.buttonText
        enabled: row.browser !== null
        onClicked: {
            const report = (path, name) => row.chosen(path, name)
            if (row.kind === "application")
                row.browser.chooseApplication(report)
            else if (row.kind === "folder")
                row.browser.chooseFolder(report)
            else
                row.browser.chooseFile(row.canChooseDirectories, row.nameFilters, row.startingDirectory, report)
        }
    }
}
