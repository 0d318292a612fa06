import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor's twelve toolbar controls: the engine, Save & Activate, the
// four item commands and the four data commands. Keeps nothing itself.
BarGround {
    id: toolbar

    required property var editor
    readonly property string symbolColor: encodeURIComponent(palette.buttonText)

    // The bar holds more than its row: it is as high as the row.
    implicitWidth: buttons.implicitWidth + 12
    implicitHeight: Math.max(26, buttons.implicitHeight + 1)

    // The bar's buttons are plain items: the bar's one hover and tap handler
    // presses them, and its one highlight and tip follow the pointer (a
    // control per button costs the window's first frame several times as
    // much). `tip` is the button's tip and, unless it says otherwise, its
    // accessible name; `highlightRadius` rounds the highlight, 0 for none.
    component BarButton: Item {
        property string tip
        property int highlightRadius: 4
        signal clicked()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: tip
        Accessible.onPressAction: clicked()
        Keys.onSpacePressed: clicked()
    }
    // A flat symbol of `symbolSize` in a button.
    component SymbolButton: BarButton {
        id: symbolButton
        property string symbol
        property int symbolSize: 18
        implicitWidth: 30
        implicitHeight: 28
        // As large as the symbol, drawn in the bar's one symbol color.
        Image {
            anchors.centerIn: parent
            sourceSize: Qt.size(symbolButton.symbolSize, symbolButton.symbolSize)
            source: "image://symbol/" + symbolButton.symbol + "?color=" + toolbar.symbolColor
        }
    }
    component Separator: Rectangle {
        implicitWidth: 1
        implicitHeight: 20
        color: toolbar.palette.mid
    }

    // The tip of the button under the pointer, made while it rests there.
    Loader {
        active: buttons.hoveredButton !== null && buttons.hoveredButton.tip !== ""
        sourceComponent: ToolTip {
            parent: buttons.hoveredButton
            visible: true
            text: buttons.hoveredButton ? buttons.hoveredButton.tip : ""
        }
    }
    // The highlight under the button the pointer is on, darker while pressed.
    Rectangle {
        readonly property Item button: buttons.pressedButton ? buttons.pressedButton : buttons.hoveredButton
        visible: button !== null && button.highlightRadius > 0
        x: buttons.x + (button ? button.x : 0)
        y: buttons.y + (button ? button.y : 0)
        width: button ? button.width : 0
        height: button ? button.height : 0
        radius: button ? button.highlightRadius : 0
        color: buttons.pressedButton ? toolbar.palette.mid : toolbar.palette.midlight
    }

    RowLayout {
        id: buttons

        function buttonAt(position) {
            const child = childAt(position.x, position.y)
            return child && child.tip !== undefined ? child : null
        }
        readonly property Item hoveredButton: hover.hovered ? buttonAt(hover.point.position) : null
        readonly property Item pressedButton: tap.pressed ? buttonAt(tap.point.position) : null

        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 6

        HoverHandler { id: hover }
        TapHandler {
            id: tap
            onTapped: point => {
                const button = buttons.buttonAt(point.position)
                if (button)
                    button.clicked()
            }
        }

        BarButton {
            objectName: "engineButton"
            tip: toolbar.editor.engineHelp
            Accessible.name: toolbar.editor.engineLabel
            highlightRadius: 0
            implicitWidth: engineContent.implicitWidth
            implicitHeight: engineContent.implicitHeight
            onClicked: toolbar.editor.toggleEngine()
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: toolbar.editor.engineRunning ? Qt.rgba(0.18, 0.76, 0.49, 0.1)
                                                    : Qt.rgba(0.88, 0.11, 0.14, 0.08)
            }
            Row {
                id: engineContent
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
                    text: toolbar.editor.engineLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: toolbar.palette.windowText
                }
            }
        }

        BarButton {
            objectName: "saveAndActivateButton"
            tip: qsTr("Save data and restart the engine to activate all changes")
            Accessible.name: qsTr("Save & Activate")
            highlightRadius: 6
            implicitWidth: saveContent.implicitWidth
            implicitHeight: saveContent.implicitHeight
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
            Row {
                id: saveContent
                leftPadding: 4
                rightPadding: 4
                topPadding: 4
                bottomPadding: 4
                spacing: 4
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(14, 14)
                    source: "image://symbol/bolt.circle.fill?color=" + toolbar.symbolColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Save & Activate")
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

        SymbolButton {
            objectName: "createButton"
            symbol: "plus"
            symbolSize: 15
            implicitWidth: 22
            implicitHeight: 22
            tip: "Create new " + toolbar.editor.itemWord
            onClicked: toolbar.editor.runItemCommand("create")
        }
        SymbolButton {
            objectName: "deleteButton"
            symbol: "minus"
            symbolSize: 15
            implicitWidth: 22
            implicitHeight: 22
            tip: "Delete selected " + toolbar.editor.itemWord
            onClicked: toolbar.editor.runItemCommand("delete")
        }
        SymbolButton {
            objectName: "editButton"
            symbol: "pencil"
            tip: "Edit selected " + toolbar.editor.itemWord
            onClicked: toolbar.editor.runItemCommand("edit")
        }
        SymbolButton {
            objectName: "duplicateButton"
            symbol: "plus.square.on.square"
            tip: "Duplicate selected " + toolbar.editor.itemWord
            onClicked: toolbar.editor.runItemCommand("duplicate")
        }

        Separator {}

        SymbolButton {
            objectName: "importButton"
            symbol: "square.and.arrow.down.on.square"
            tip: toolbar.editor.importHelp
            onClicked: toolbar.editor.importDataFiles()
        }
        SymbolButton {
            objectName: "exportButton"
            symbol: "square.and.arrow.up.on.square"
            tip: toolbar.editor.exportHelp
            onClicked: toolbar.editor.exportAllData()
        }
        SymbolButton {
            objectName: "legacyImportButton"
            symbol: "clock.arrow.circlepath"
            tip: qsTr("Import legacy Qivra/Tarnik shortcuts from ~/.local/share/Qivra or ~/.config/Tarnik (shows a report of anything skipped)")
            onClicked: toolbar.editor.importLegacyData()
        }
        SymbolButton {
            objectName: "starterExamplesButton"
            symbol: "star.fill"
            tip: qsTr("Load 10 starter shortcuts")
            onClicked: toolbar.editor.loadStarterExamples()
        }
        Item { Layout.fillWidth: true }
    }
}
