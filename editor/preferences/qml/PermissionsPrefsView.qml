import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Permissions pane over a PermissionsPrefsModel (`model`): what this
// session lets Qivra Pro do, the setup checks (`diagnostics`, a
// DiagnosticsModel, or null) and the AI & MCP section. Reads the rows again
// whenever the application becomes active.
ColumnLayout {
    id: page

    required property var model
    property var diagnostics: null
    // The MCP policy picker's model (SecurityViewModel), or null.
    property var security: null

    spacing: 12

    readonly property color granted: "#26a269"
    readonly property color missing: "#e66100"

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                page.model.refresh()
        }
    }

    Item { implicitHeight: 12 }
    ColumnLayout {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        spacing: 10

        PrefsHeading { text: qsTr("Permissions") }
        // Made once: the rows' values change, never their number or their
        // height (the remedy line has its room whether it shows or not), so
        // a reading never lays the page out again.
        Repeater {
            model: page.model.rows.length
            delegate: Item {
                id: permissionRow
                required property int index
                readonly property var modelData: page.model.rows[index]
                objectName: "permissionRow"
                Layout.fillWidth: true
                implicitHeight: 48
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.title + (modelData.granted ? qsTr(": granted") : qsTr(": not granted"))

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(18, 18)
                    source: "image://symbol/" + (permissionRow.modelData.granted ? "checkmark.circle.fill" : "xmark.circle")
                            + "?color=" + encodeURIComponent(permissionRow.modelData.granted ? page.granted : page.missing)
                }
                Column {
                    id: texts
                    x: 28
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - (rowButton.visible ? rowButton.width + 10 : 0)
                    spacing: 1
                    Label { width: parent.width; text: permissionRow.modelData.title; elide: Text.ElideRight }
                    Label {
                        width: parent.width
                        text: permissionRow.modelData.description
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: page.palette.placeholderText
                    }
                    Label {
                        width: parent.width
                        visible: permissionRow.modelData.remedy !== ""
                        text: permissionRow.modelData.remedy
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: page.missing
                    }
                }
                Button {
                    id: rowButton
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: permissionRow.modelData.action !== ""
                    text: permissionRow.modelData.action
                    font.pixelSize: 11
                    Accessible.name: text
                    onClicked: page.model.act(permissionRow.index)
                }
            }
        }
        RowLayout {
            spacing: 8
            Button {
                text: qsTr("Show Program File")
                Accessible.name: qsTr("Show Program File")
                Accessible.description: qsTr("Show the running Qivra Pro program in the file manager")
                onClicked: page.model.showProgramFile()
            }
            Button {
                text: qsTr("Copy Program Path")
                Accessible.name: qsTr("Copy Program Path")
                Accessible.description: qsTr("Copy the running program's path to the clipboard")
                onClicked: page.model.copyProgramPath()
            }
            Item { Layout.fillWidth: true }
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("Linux keeps no per-program permission lists: each row follows what this desktop session offers.")
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: page.palette.placeholderText
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Label {
                objectName: "allGranted"
                visible: page.model.allGranted
                text: qsTr("All permissions granted")
                color: page.granted
                leftPadding: 22
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(16, 16)
                    source: "image://symbol/checkmark.seal.fill?color=" + encodeURIComponent(page.granted)
                }
            }
            Button {
                objectName: "requestPermissions"
                visible: !page.model.allGranted
                enabled: !page.model.isRequesting
                highlighted: true
                text: page.model.requestTitle
                Accessible.name: text
                onClicked: page.model.requestPermissions()
            }
            Item { Layout.fillWidth: true }
        }

        MenuSeparator { Layout.fillWidth: true }
        PrefsHeading { text: qsTr("Diagnostics") }
        // The checks scroll on their own, at a fixed height.
        Loader {
            Layout.fillWidth: true
            Layout.preferredHeight: 480
            active: page.diagnostics !== null
            sourceComponent: DiagnosticsView { model: page.diagnostics }
        }

        MenuSeparator { Layout.fillWidth: true }
        PrefsHeading { text: qsTr("AI & MCP") }
        MCPGlobalPolicyPicker {
            Layout.fillWidth: true
            visible: page.security !== null
            security: page.security
            showEditorLink: true
        }
        Item { implicitHeight: 12 }
    }
}
