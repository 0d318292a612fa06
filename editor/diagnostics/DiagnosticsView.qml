import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "Qivra Doctor": the setup checks over a DiagnosticsModel, with the
// support report's button. Runs the checks when shown and whenever the
// application becomes active.
ScrollView {
    id: view

    required property var model

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    Component.onCompleted: model.runAllChecks()

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                view.model.runAllChecks()
        }
    }

    ColumnLayout {
        x: 24
        width: view.availableWidth - 48
        spacing: 24

        Item { Layout.preferredHeight: 0 }
        RowLayout {
            spacing: 12
            Image {
                sourceSize: Qt.size(28, 28)
                source: "image://symbol/stethoscope?color=" + encodeURIComponent("#3584e4")
            }
            ColumnLayout {
                spacing: 2
                Label { text: qsTr("Qivra Doctor"); font.pixelSize: 20; font.bold: true }
                Label {
                    text: qsTr("Validate your Qivra Pro setup and fix common issues.")
                    opacity: 0.7
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "runAllChecks"
                text: qsTr("Run All Checks")
                highlighted: true
                enabled: !view.model.isRunning
                Accessible.name: text
                icon.source: view.model.isRunning ? "" : "image://symbol/play.fill?color=" + encodeURIComponent(palette.buttonText)
                icon.color: "transparent"
                onClicked: view.model.runAllChecks()
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 6
                    width: 16
                    height: 16
                    running: view.model.isRunning
                    visible: running
                }
            }
        }

        Pane {
            Layout.fillWidth: true
            padding: 14
            readonly property color tone: view.model.allPassed ? "#26a269" : "#e66100"
            background: Rectangle {
                radius: 10
                color: Qt.rgba(parent.tone.r, parent.tone.g, parent.tone.b, 0.08)
                border.color: Qt.rgba(parent.tone.r, parent.tone.g, parent.tone.b, 0.2)
            }
            RowLayout {
                anchors.fill: parent
                spacing: 12
                Image {
                    sourceSize: Qt.size(24, 24)
                    source: "image://symbol/" + (view.model.allPassed ? "checkmark.seal.fill" : "exclamationmark.triangle.fill")
                            + "?color=" + encodeURIComponent(view.model.allPassed ? "#26a269" : "#e66100")
                }
                ColumnLayout {
                    spacing: 2
                    Label {
                        objectName: "summaryTitle"
                        text: view.model.summaryTitle
                        font.bold: true
                        Accessible.name: text
                    }
                    Label {
                        visible: text !== ""
                        text: view.model.lastRunText
                        font.pixelSize: 11
                        opacity: 0.55
                    }
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "issuesBadge"
                    visible: text !== ""
                    text: view.model.issuesBadge
                    font.pixelSize: 11
                    font.bold: true
                    color: "#e66100"
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 4
                    bottomPadding: 4
                    background: Rectangle { radius: height / 2; color: Qt.rgba(0.9, 0.38, 0.0, 0.15) }
                }
            }
        }

        SupportReportExportButton {
            objectName: "exportSupportReport"
            model: view.model.supportReport
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            Label { text: qsTr("Diagnostic Results"); font.bold: true }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 32
                Layout.bottomMargin: 32
                visible: view.model.checks.length === 0 && !view.model.isRunning
                spacing: 8
                Image {
                    Layout.alignment: Qt.AlignHCenter
                    sourceSize: Qt.size(32, 32)
                    source: "image://symbol/stethoscope?color=" + encodeURIComponent(view.palette.placeholderText)
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Press Run All Checks to begin.")
                    opacity: 0.7
                }
            }
            Repeater {
                model: view.model.checks
                delegate: Pane {
                    id: row
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    padding: 10
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.name + ": " + (modelData.passed ? qsTr("passed") : qsTr("failed"))
                                     + ". " + modelData.detail
                    background: Rectangle {
                        radius: 8
                        color: view.palette.base
                        border.color: Qt.rgba(0, 0, 0, 0.06)
                    }
                    RowLayout {
                        anchors.fill: parent
                        spacing: 12
                        Image {
                            sourceSize: Qt.size(20, 20)
                            source: "image://symbol/" + (row.modelData.passed ? "checkmark.circle.fill" : "xmark.circle.fill")
                                    + "?color=" + encodeURIComponent(row.modelData.passed ? "#26a269" : "#c01c28")
                        }
                        Image {
                            Layout.preferredWidth: 22
                            fillMode: Image.Pad
                            sourceSize: Qt.size(14, 14)
                            source: "image://symbol/" + row.modelData.icon + "?color=" + encodeURIComponent(view.palette.placeholderText)
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label { text: row.modelData.name; font.weight: Font.Medium }
                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.detail
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                opacity: 0.7
                            }
                        }
                        Button {
                            visible: row.modelData.hasFix
                            text: qsTr("Fix")
                            Accessible.name: qsTr("Fix %1").arg(row.modelData.name)
                            icon.source: "image://symbol/wrench.fill?color=" + encodeURIComponent(palette.buttonText)
                            icon.color: "transparent"
                            onClicked: view.model.fix(row.index)
                        }
                    }
                }
            }
        }
        Item { Layout.preferredHeight: 0 }
    }

    AlertDialog {
        model: view.model.alerts
    }
}
