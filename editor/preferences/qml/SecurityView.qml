import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor's security area over a SecurityViewModel (`security`): every
// MCP tool with its level, grouped by category, beside the newest calls of
// the audit log. Every change is saved at once.
ColumnLayout {
    id: view

    required property var security

    spacing: 0

    // A tool level's symbol in its colour: Always Allow, Ask Each Time, Deny.
    function levelSymbol(level) {
        return "image://symbol/" + ["checkmark.shield.fill", "questionmark.circle.fill", "xmark.shield.fill"][level]
                + "?color=" + encodeURIComponent(["#26a269", "#e66100", "#c01c28"][level])
    }

    Component {
        id: levelMenu
        Menu {
            id: menu
            property int row: -1
            onClosed: menu.destroy()
            MenuItem {
                text: view.security ? view.security.accessLevelNames[0] : ""
                icon.source: view.levelSymbol(0)
                icon.color: "transparent"
                onTriggered: view.security.chooseToolLevel(menu.row, 0)
            }
            MenuItem {
                text: view.security ? view.security.accessLevelNames[1] : ""
                icon.source: view.levelSymbol(1)
                icon.color: "transparent"
                onTriggered: view.security.chooseToolLevel(menu.row, 1)
            }
            MenuItem {
                objectName: "toolLevelDeny"
                text: view.security ? view.security.accessLevelNames[2] : ""
                icon.source: view.levelSymbol(2)
                icon.color: "transparent"
                onTriggered: view.security.chooseToolLevel(menu.row, 2)
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 38
        color: view.palette.window
        Image {
            id: headerSymbol
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            sourceSize: Qt.size(18, 18)
            source: "image://symbol/shield.checkered?color=" + encodeURIComponent("#1c71d8")
        }
        Text {
            anchors.left: headerSymbol.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("MCP Security")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: view.palette.windowText
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: view.palette.mid
    }
    SplitView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        orientation: Qt.Horizontal

        ColumnLayout {
            SplitView.minimumWidth: 300
            SplitView.fillWidth: true
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                Label {
                    text: qsTr("Tool Permissions")
                    font.pixelSize: 12
                    font.bold: true
                }
                Item { Layout.fillWidth: true }
                Label {
                    text: qsTr("Level:")
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
                ComboBox {
                    id: presetPicker
                    objectName: "securityLevelPicker"
                    Layout.preferredWidth: 140
                    font.pixelSize: 11
                    model: view.security ? view.security.levelNames : []
                    currentIndex: view.security ? view.security.globalLevel : -1
                    Accessible.name: qsTr("Level of every tool")
                    Accessible.description: view.security ? view.security.presetHelp : ""
                    ToolTip.visible: hovered
                    ToolTip.text: view.security ? view.security.presetHelp : ""
                    onActivated: index => {
                        view.security.chooseLevel(index)
                        presetPicker.currentIndex = Qt.binding(() => view.security ? view.security.globalLevel : -1)
                    }
                }
            }
            // The rows follow the window's first frame, as the log does.
            StagedLoader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                wanted: true
                sourceComponent: ListView {
                    id: tools
                    objectName: "securityToolList"
                    clip: true
                    model: view.security ? view.security.tools : null
                    // Only the rows in sight are made: the area's first frame is
                    // what the user waits for.
                    cacheBuffer: 0
                    ScrollBar.vertical: ScrollBar {}
                    section.property: "category"
                    // Rows of plain items, made only while in sight: the area's
                    // first frame is what the user waits for.
                    section.delegate: Text {
                        required property string section
                        width: ListView.view.width
                        leftPadding: 12
                        topPadding: 8
                        bottomPadding: 4
                        text: section
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: view.palette.placeholderText
                    }
                    delegate: Item {
                        id: toolRow
                        required property int index
                        required property string toolName
                        required property string toolDescription
                        required property int level

                        width: ListView.view.width
                        height: Math.max(toolTexts.height, levelButton.height) + 8
                        Column {
                            id: toolTexts
                            anchors.left: parent.left
                            anchors.right: levelButton.left
                            anchors.leftMargin: 12
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: toolRow.toolName
                                textFormat: Text.PlainText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                font.family: "monospace"
                                color: view.palette.windowText
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: toolRow.toolDescription
                                textFormat: Text.PlainText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                font.pixelSize: 11
                                color: view.palette.placeholderText
                                elide: Text.ElideRight
                            }
                        }
                        // The tool's level as a button of plain items that makes
                        // its menu when pressed: a row in sight costs no control
                        // and no pop-up until the user wants one.
                        Rectangle {
                            id: levelButton
                            objectName: "toolLevel:" + toolRow.toolName
                            readonly property string text: view.security ? view.security.accessLevelNames[toolRow.level] : ""
                            signal clicked()
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 140
                            height: 26
                            radius: 3
                            color: levelArea.pressed ? view.palette.midlight : view.palette.button
                            border.color: levelButton.activeFocus ? view.palette.highlight : view.palette.mid
                            activeFocusOnTab: true
                            Accessible.role: Accessible.ComboBox
                            Accessible.name: qsTr("Level of %1").arg(toolRow.toolName)
                            Accessible.description: levelButton.text
                            Accessible.focusable: true
                            Accessible.onPressAction: levelButton.clicked()
                            Keys.onSpacePressed: levelButton.clicked()
                            Keys.onReturnPressed: levelButton.clicked()
                            onClicked: levelMenu.createObject(levelButton, {row: toolRow.index}).popup(0, height)
                            Row {
                                anchors.centerIn: parent
                                spacing: 6
                                Image {
                                    anchors.verticalCenter: parent.verticalCenter
                                    sourceSize: Qt.size(14, 14)
                                    source: view.levelSymbol(toolRow.level)
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: levelButton.text
                                    font.pixelSize: 11
                                    color: view.palette.buttonText
                                }
                            }
                            MouseArea {
                                id: levelArea
                                anchors.fill: parent
                                onClicked: {
                                    levelButton.forceActiveFocus()
                                    levelButton.clicked()
                                }
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            SplitView.minimumWidth: 200
            SplitView.preferredWidth: 380
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                Label {
                    text: qsTr("Audit Log")
                    font.pixelSize: 12
                    font.bold: true
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "auditCount"
                    text: view.security ? view.security.auditCountText : ""
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
                Button {
                    objectName: "auditClear"
                    text: qsTr("Clear")
                    flat: true
                    font.pixelSize: 11
                    Accessible.name: qsTr("Clear the audit log")
                    onClicked: view.security.clearAuditLog()
                }
            }
            Label {
                objectName: "auditWriteWarning"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.bottomMargin: 6
                visible: text !== ""
                text: view.security ? view.security.auditWriteWarning : ""
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: "#c01c28"  // the denied rows' red
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ColumnLayout {
                    objectName: "auditEmpty"
                    visible: view.security !== null && view.security.auditEmpty
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 4
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("No MCP activity yet")
                        color: view.palette.placeholderText
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Actions will appear here as the AI uses tools")
                        font.pixelSize: 11
                        color: view.palette.mid
                    }
                }
                // The log follows the tools a frame later: the tools are
                // what the user came to set.
                StagedLoader {
                    anchors.fill: parent
                    wanted: true
                    visible: view.security !== null && !view.security.auditEmpty
                    sourceComponent: ListView {
                        objectName: "auditList"
                        clip: true
                        model: view.security ? view.security.audit : null
                        cacheBuffer: 0
                        ScrollBar.vertical: ScrollBar {}
                        delegate: Item {
                            id: auditRow
                            required property string toolName
                            required property string agent
                            required property string time
                            required property string parameters
                            required property string resultText
                            required property string resultColor

                            width: ListView.view.width
                            height: auditTexts.height + 8
                            Accessible.role: Accessible.ListItem
                            Accessible.name: toolName + ", " + resultText
                                             + (parameters !== "" ? ", " + parameters : "")
                            Rectangle {
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: auditRow.resultColor
                            }
                            Column {
                                id: auditTexts
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.leftMargin: 26
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 1
                                Item {
                                    width: parent.width
                                    height: auditTool.height
                                    Text {
                                        id: auditTool
                                        width: Math.min(implicitWidth, 220)
                                        text: auditRow.toolName
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                        textFormat: Text.PlainText
                                        font.family: "monospace"
                                        font.pixelSize: 11
                                        font.bold: true
                                        color: view.palette.windowText
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        anchors.left: auditTool.right
                                        anchors.leftMargin: 5
                                        anchors.baseline: auditTool.baseline
                                        width: Math.min(implicitWidth, 140)
                                        visible: auditRow.agent !== ""
                                        text: auditRow.agent
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                        textFormat: Text.PlainText
                                        font.pixelSize: 10
                                        color: view.palette.placeholderText
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        anchors.right: parent.right
                                        anchors.baseline: auditTool.baseline
                                        text: auditRow.time
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                        textFormat: Text.PlainText
                                        font.pixelSize: 10
                                        color: view.palette.mid
                                    }
                                }
                                Text {
                                    width: parent.width
                                    visible: auditRow.parameters !== ""
                                    text: auditRow.parameters
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    textFormat: Text.PlainText
                                    font.pixelSize: 10
                                    color: view.palette.placeholderText
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                                Text {
                                    text: auditRow.resultText
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    textFormat: Text.PlainText
                                    font.pixelSize: 10
                                    color: auditRow.resultColor
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
