import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Skills area over a SkillsViewModel (`skills`): the installed skills,
// the Skills Hub catalogue with its filter, then importing a package file
// and exporting shortcuts as one. Installs are previewed in the shared
// ImportPreviewSheet first.
ScrollView {
    id: view

    required property var skills

    contentWidth: availableWidth
    clip: true
    background: Rectangle { color: view.palette.base }

    Component.onCompleted: view.skills.refresh()
    onVisibleChanged: if (visible) view.skills.refresh()

    // A skill's badge: its symbol on a faint square of its category's tint.
    component SkillTile: Rectangle {
        property string symbol
        property color tint
        implicitWidth: 36
        implicitHeight: 36
        radius: 8
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
        Image {
            anchors.centerIn: parent
            sourceSize: Qt.size(18, 18)
            source: "image://symbol/" + parent.symbol + "?color=" + encodeURIComponent(parent.tint)
        }
    }
    // A line of small text after a symbol.
    component Fact: RowLayout {
        property string symbol
        property string text
        visible: text !== ""
        spacing: 3
        Image {
            sourceSize: Qt.size(11, 11)
            source: "image://symbol/" + parent.symbol + "?color=" + encodeURIComponent(view.palette.placeholderText)
        }
        Label {
            text: parent.text
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: view.palette.placeholderText
        }
    }
    // A skill's row: tile, name and version, description, facts, and the
    // trailing control.
    component SkillRow: Pane {
        id: row
        property var skill
        default property alias trailing: trailingSlot.data
        property alias facts: factsRow.data
        Layout.fillWidth: true
        padding: 12
        background: Rectangle {
            radius: 8
            color: view.palette.alternateBase
            border.color: Qt.rgba(0, 0, 0, 0.06)
        }
        RowLayout {
            anchors.fill: parent
            spacing: 12
            SkillTile {
                symbol: row.skill.symbol
                tint: row.skill.tint
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                RowLayout {
                    spacing: 6
                    Label {
                        text: row.skill.name
                        textFormat: Text.PlainText
                        font.bold: true
                    }
                    Label {
                        text: row.skill.version
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: view.palette.placeholderText
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: row.skill.description
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                RowLayout {
                    id: factsRow
                    spacing: 10
                }
            }
            Item {
                id: trailingSlot
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
        }
    }
    component SectionTitle: RowLayout {
        property string symbol
        property string text
        spacing: 6
        Image {
            sourceSize: Qt.size(16, 16)
            source: "image://symbol/" + parent.symbol + "?color=" + encodeURIComponent(view.palette.text)
        }
        Label {
            text: parent.text
            font.bold: true
            font.pixelSize: 14
        }
    }

    ColumnLayout {
        width: view.availableWidth
        spacing: 24

        // Header.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 24
            Layout.bottomMargin: 0
            spacing: 12
            Image {
                sourceSize: Qt.size(28, 28)
                source: "image://symbol/puzzlepiece.extension.fill?color=" + encodeURIComponent("#3584e4")
            }
            ColumnLayout {
                spacing: 2
                Label {
                    text: qsTr("Skills")
                    font.bold: true
                    font.pixelSize: 20
                }
                Label {
                    text: qsTr("Install curated automation packages or create your own.")
                    color: view.palette.placeholderText
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "skillsRefresh"
                Layout.preferredWidth: implicitHeight
                display: AbstractButton.IconOnly
                icon.source: "image://symbol/arrow.clockwise"
                Accessible.name: qsTr("Refresh installed and registry skills")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                onClicked: view.skills.refresh()
            }
        }

        // Installed.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                SectionTitle {
                    symbol: "checkmark.circle.fill"
                    text: qsTr("Installed")
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "installedSkillCount"
                    text: view.skills.installedCountText
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
            }
            Repeater {
                model: view.skills.installed
                SkillRow {
                    required property var modelData
                    skill: modelData
                    facts: [
                        Fact { symbol: "person"; text: modelData.author },
                        Fact { symbol: "command"; text: modelData.shortcuts },
                        Fact { symbol: "calendar"; text: modelData.date }
                    ]
                    Button {
                        text: qsTr("Uninstall")
                        icon.source: "image://symbol/trash"
                        Accessible.name: qsTr("Uninstall %1").arg(modelData.name)
                        onClicked: view.skills.uninstall(modelData.id)
                    }
                }
            }
            EmptyState {
                objectName: "noSkillsInstalled"
                visible: view.skills.installed.length === 0
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                symbol: "tray"
                title: qsTr("No Skills Installed")
                message: qsTr("Browse the Skills Hub below or import a .qvskill file.")
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            implicitHeight: 1
            color: view.palette.mid
        }

        // Skills Hub.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                SectionTitle {
                    symbol: "globe"
                    text: qsTr("Skills Hub")
                }
                Item { Layout.fillWidth: true }
                BusyIndicator {
                    objectName: "catalogueLoading"
                    visible: view.skills.loadingCatalogue
                    running: visible
                    implicitWidth: 24
                    implicitHeight: 24
                    Accessible.name: qsTr("Loading the Skills Hub")
                }
            }
            RowLayout {
                objectName: "catalogueError"
                visible: view.skills.catalogueError !== ""
                Image {
                    sourceSize: Qt.size(14, 14)
                    source: "image://symbol/exclamationmark.triangle?color=" + encodeURIComponent("#e66100")
                }
                Label {
                    text: view.skills.catalogueError
                    textFormat: Text.PlainText
                    color: view.palette.placeholderText
                }
            }
            EmptyState {
                objectName: "noRegistrySkills"
                visible: view.skills.catalogueEmpty && !view.skills.loadingCatalogue
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                symbol: "wifi.slash"
                title: qsTr("No Registry Skills")
                message: qsTr("Could not load skills from the registry.")
            }
            Pane {
                visible: !view.skills.catalogueEmpty
                Layout.fillWidth: true
                padding: 8
                background: Rectangle {
                    radius: 6
                    color: view.palette.base
                    border.color: view.palette.mid
                }
                RowLayout {
                    anchors.fill: parent
                    Image {
                        sourceSize: Qt.size(14, 14)
                        source: "image://symbol/magnifyingglass?color=" + encodeURIComponent(view.palette.placeholderText)
                    }
                    TextField {
                        objectName: "skillsFilter"
                        Layout.fillWidth: true
                        placeholderText: qsTr("Filter skills…")
                        Accessible.name: qsTr("Filter skills")
                        background: null
                        text: view.skills.searchText
                        onTextEdited: view.skills.searchText = text
                    }
                }
            }
            Repeater {
                model: view.skills.catalogueEmpty ? [] : view.skills.catalogue
                SkillRow {
                    required property var modelData
                    skill: modelData
                    facts: [
                        Fact { symbol: "person"; text: modelData.author },
                        Fact { symbol: "star.fill"; text: modelData.stars },
                        Fact { symbol: "arrow.down.circle"; text: modelData.downloads },
                        Repeater {
                            model: modelData.tags
                            Label {
                                required property string modelData
                                text: modelData
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                leftPadding: 5
                                rightPadding: 5
                                topPadding: 1
                                bottomPadding: 1
                                background: Rectangle {
                                    radius: height / 2
                                    color: Qt.rgba(0, 0, 0, 0.06)
                                }
                            }
                        }
                    ]
                    RowLayout {
                        visible: modelData.state === "installed"
                        spacing: 3
                        Image {
                            sourceSize: Qt.size(12, 12)
                            source: "image://symbol/checkmark.circle.fill?color=" + encodeURIComponent("#26a269")
                        }
                        Label {
                            text: qsTr("Installed")
                            font.bold: true
                            font.pixelSize: 11
                            color: "#26a269"
                        }
                    }
                    BusyIndicator {
                        visible: modelData.state === "installing"
                        running: visible
                        implicitWidth: 28
                        implicitHeight: 28
                        Accessible.name: qsTr("Installing %1").arg(modelData.name)
                    }
                    Button {
                        visible: modelData.state === "install"
                        highlighted: true
                        text: qsTr("Install")
                        icon.source: "image://symbol/arrow.down.circle"
                        Accessible.name: qsTr("Install %1").arg(modelData.name)
                        onClicked: view.skills.installFromCatalogue(modelData.id)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            implicitHeight: 1
            color: view.palette.mid
        }

        // Import.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8
            SectionTitle {
                symbol: "square.and.arrow.down"
                text: qsTr("Import Skill")
            }
            Label {
                text: qsTr("Install a skill from a .qvskill file shared with you.")
                color: view.palette.placeholderText
            }
            Button {
                objectName: "importSkillFile"
                text: qsTr("Import .qvskill File…")
                icon.source: "image://symbol/doc.badge.plus"
                Accessible.name: text
                onClicked: view.skills.importFile()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            implicitHeight: 1
            color: view.palette.mid
        }

        // Export.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            spacing: 8
            SectionTitle {
                symbol: "square.and.arrow.up"
                text: qsTr("Export as Skill")
            }
            Label {
                text: qsTr("Package selected shortcuts as a shareable .qvskill file.")
                color: view.palette.placeholderText
            }
            Button {
                objectName: "createSkillPackage"
                text: qsTr("Create Skill Package…")
                icon.source: "image://symbol/shippingbox"
                Accessible.name: text
                onClicked: view.skills.openExportSheet()
            }
        }
    }

    ModalSheet {
        objectName: "skillInstallPreviewSheet"
        title: qsTr("Install Skill")
        shown: view.skills.showInstallPreview
        width: 480 + 2 * padding
        height: 360 + 2 * padding
        onDismissed: view.skills.cancelInstall()
        contentItem: ImportPreviewSheet {
            preview: view.skills.installPreview
            onCancelled: view.skills.cancelInstall()
            onConfirmed: turnOn => view.skills.confirmInstall(turnOn)
        }
    }
    ModalSheet {
        objectName: "skillExportSheet"
        title: qsTr("Export as Skill")
        shown: view.skills.showExportSheet
        width: 480
        height: 520
        padding: 24
        onDismissed: view.skills.closeExportSheet()
        contentItem: SkillExportSheet { skills: view.skills }
    }
}
