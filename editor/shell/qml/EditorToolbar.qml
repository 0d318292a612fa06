import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor's twelve toolbar controls: the engine, Save & Activate, the
// four item commands and the four data commands. Keeps nothing itself.
ToolBar {
    id: toolbar

    required property var editor

    // A flat symbol button drawn with plain items: a Fusion tool button costs
    // the window's first frame several times as much.
    component SymbolButton: AbstractButton {
        id: symbolButton
        property string symbol
        property string helpText
        implicitWidth: 30
        implicitHeight: 28
        padding: 0
        hoverEnabled: true
        text: helpText
        ToolTip.visible: hovered
        ToolTip.text: helpText
        Accessible.onPressAction: clicked()
        background: Rectangle {
            radius: 4
            visible: symbolButton.down || symbolButton.hovered
            color: symbolButton.down ? toolbar.palette.mid : toolbar.palette.midlight
        }
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: 18
                height: 18
                sourceSize: Qt.size(18, 18)
                opacity: symbolButton.enabled ? 1.0 : 0.35
                source: "image://symbol/" + symbolButton.symbol + "?color=" + encodeURIComponent(toolbar.palette.buttonText)
            }
        }
    }
    component Separator: Rectangle {
        implicitWidth: 1
        implicitHeight: 20
        color: toolbar.palette.mid
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 6

        AbstractButton {
            id: engineButton
            objectName: "engineButton"
            text: toolbar.editor.engineLabel
            hoverEnabled: true
            padding: 0
            ToolTip.visible: hovered
            ToolTip.text: toolbar.editor.engineHelp
            onClicked: toolbar.editor.toggleEngine()
            background: Rectangle {
                radius: 6
                color: toolbar.editor.engineRunning ? Qt.rgba(0.18, 0.76, 0.49, 0.1)
                                                    : Qt.rgba(0.88, 0.11, 0.14, 0.08)
            }
            contentItem: Row {
                leftPadding: 6
                rightPadding: 6
                topPadding: 3
                bottomPadding: 3
                spacing: 5
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: toolbar.editor.engineRunning ? "#2ec27e" : Qt.rgba(0.88, 0.11, 0.14, 0.6)
                }
                Text {
                    text: engineButton.text
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: toolbar.palette.windowText
                }
            }
        }

        AbstractButton {
            id: saveButton
            objectName: "saveAndActivateButton"
            text: qsTr("Save & Activate")
            Accessible.name: qsTr("Save & Activate")
            hoverEnabled: true
            padding: 0
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Save data and restart the engine to activate all changes")
            onClicked: toolbar.editor.saveAndActivate()
            PointerHelp {
                editor: toolbar.editor
                identifier: "control.save-and-activate"
            }
            GuideSpotlight {
                objectName: "toolbarSaveSpotlight"
                active: toolbar.editor.guideStepCondition
                cornerRadius: 6
            }
            background: Rectangle {
                radius: 6
                color: saveButton.pressed ? toolbar.palette.mid
                                          : saveButton.hovered ? toolbar.palette.midlight : "transparent"
            }
            contentItem: Row {
                leftPadding: 4
                rightPadding: 4
                topPadding: 4
                bottomPadding: 4
                spacing: 4
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(14, 14)
                    source: "image://symbol/bolt.circle.fill?color=" + encodeURIComponent(toolbar.palette.buttonText)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: saveButton.text
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: toolbar.palette.windowText
                }
                // Shown only while the guide points here.
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    active: toolbar.editor.guideStepCondition
                    visible: active
                    sourceComponent: Label {
                        objectName: "stepBadge"
                        text: qsTr("Step 3")
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        leftPadding: 4
                        rightPadding: 4
                        topPadding: 1
                        bottomPadding: 1
                        background: Rectangle {
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.85)
                            border.color: toolbar.palette.highlight
                        }
                    }
                }
            }
        }

        Separator {}

        ListFooterButton {
            objectName: "createButton"
            glyph: "add"
            compact: true
            helpText: "Create new " + toolbar.editor.itemWord
            onClicked: toolbar.editor.runItemCommand("create")
        }
        ListFooterButton {
            objectName: "deleteButton"
            glyph: "remove"
            compact: true
            helpText: "Delete selected " + toolbar.editor.itemWord
            onClicked: toolbar.editor.runItemCommand("delete")
        }
        SymbolButton {
            objectName: "editButton"
            symbol: "pencil"
            helpText: "Edit selected " + toolbar.editor.itemWord
            onClicked: toolbar.editor.runItemCommand("edit")
        }
        SymbolButton {
            objectName: "duplicateButton"
            symbol: "plus.square.on.square"
            helpText: "Duplicate selected " + toolbar.editor.itemWord
            onClicked: toolbar.editor.runItemCommand("duplicate")
        }

        Separator {}

        SymbolButton {
            objectName: "importButton"
            symbol: "square.and.arrow.down.on.square"
            helpText: toolbar.editor.importHelp
            onClicked: toolbar.editor.importDataFiles()
        }
        SymbolButton {
            objectName: "exportButton"
            symbol: "square.and.arrow.up.on.square"
            helpText: toolbar.editor.exportHelp
            onClicked: toolbar.editor.exportAllData()
        }
        SymbolButton {
            objectName: "legacyImportButton"
            symbol: "clock.arrow.circlepath"
            helpText: qsTr("Import legacy Qivra/Tarnik shortcuts from ~/.local/share/Qivra or ~/.config/Tarnik (shows a report of anything skipped)")
            onClicked: toolbar.editor.importLegacyData()
        }
        SymbolButton {
            objectName: "starterExamplesButton"
            symbol: "star.fill"
            helpText: qsTr("Load 10 starter shortcuts")
            onClicked: toolbar.editor.loadStarterExamples()
        }
        Item { Layout.fillWidth: true }
    }
}
