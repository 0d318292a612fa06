import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The typed row of the Speech area: the text to speak (or to send to the
// coach), the speak button and a small hold-to-talk button.
RowLayout {
    id: row

    required property var model
    // The Speech area's colour of a model colour name.
    required property var tint

    spacing: 8

    TextField {
        objectName: "speakTextField"
        Layout.fillWidth: true
        placeholderText: qsTr("Type to speak aloud...")
        text: row.model.speakText
        onTextEdited: row.model.speakText = text
        onAccepted: row.model.submit()
        Accessible.name: qsTr("Text to speak")
    }
    Button {
        objectName: "speakButton"
        highlighted: true
        enabled: row.model.speakEnabled
        icon.source: "image://symbol/" + row.model.speakIcon + "?color=%23ffffff"
        icon.width: 16
        icon.height: 16
        palette.button: row.tint(row.model.speakTint)
        Accessible.name: row.model.isSpeaking ? qsTr("Stop speaking")
                       : row.model.interactionMode === "coach" ? qsTr("Send to coach") : qsTr("Speak")
        ToolTip.visible: hovered
        ToolTip.text: row.model.interactionMode === "coach" ? qsTr("Send the typed text to the Qivra coach")
                                                            : qsTr("Speak the typed text aloud using text-to-speech")
        ToolTip.delay: 600
        onClicked: row.model.speakButton()
    }
    Rectangle {
        objectName: "smallHoldToTalkButton"
        implicitWidth: 40
        implicitHeight: 32
        radius: 6
        color: row.model.isListening ? "#e01b24" : "#26a269"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Hold to talk")
        Accessible.description: qsTr("Press and HOLD to talk. Release to stop and transcribe.")
        Image {
            anchors.centerIn: parent
            sourceSize: Qt.size(16, 16)
            source: "image://symbol/" + (row.model.isListening ? "stop.fill" : "mic.fill") + "?color=%23ffffff"
        }
        HoldToTalkArea {
            anchors.fill: parent
            hoverEnabled: true
            onPress: row.model.press()
            onRelease: row.model.release()
            ToolTip.visible: containsMouse && !pressed
            ToolTip.text: parent.Accessible.description
            ToolTip.delay: 600
        }
    }
}
