import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A path typed or chosen with "Browse…": the label, a field holding the
// path (its tooltip the whole path), and the button. `browser` is a
// BrowsePanels; `edited(path)` reports a typed or chosen path.
RowLayout {
    id: row

    property string label: ""
    property string path: ""
    property bool foldersOnly: false
    property var browser: null
    signal edited(string path)

    spacing: 8
    Label {
        text: row.label
        horizontalAlignment: Text.AlignRight
        Layout.preferredWidth: 100
        textFormat: Text.PlainText
    }
    TextField {
        objectName: row.objectName !== "" ? row.objectName + "Field" : ""
        Layout.fillWidth: true
        placeholderText: row.foldersOnly ? qsTr("/path/to/folder") : qsTr("/path/to/file")
        text: row.path
        onTextEdited: row.edited(text)
        Accessible.name: row.label.replace(/:$/, "")
        ToolTip.visible: row.path !== "" && hovered
        ToolTip.text: row.path
        ToolTip.delay: 600
    }
    Button {
        objectName: row.objectName !== "" ? row.objectName + "Button" : ""
        text: qsTr("Browse…")
        Accessible.name: qsTr("Browse for ") + row.label.replace(/:$/, "")
        enabled: row.browser !== null
        onClicked: {
            const report = (path, name) => row.edited(path)
            if (row.foldersOnly)
                row.browser.chooseFolder(report)
            else
                row.browser.chooseFile(false, [], "", report)
        }
    }
}
