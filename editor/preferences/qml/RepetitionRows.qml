import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The repetition rows of both defaults sheets over their model's
// repeatMode, countText and pauseText. Return in a field commits it and
// presses "OK" (`returnPressed`).
ColumnLayout {
    id: rows

    property var model: null
    signal returnPressed()

    spacing: 16

    RowLayout {
        RadioButton {
            objectName: "repeatTimes"
            text: qsTr("Repeat")
            checked: rows.model !== null && rows.model.repeatMode === 1
            Accessible.name: qsTr("Repeat a number of times")
            onClicked: if (rows.model) rows.model.repeatMode = 1
        }
        PrefsNumberField {
            objectName: "repeatCount"
            Layout.preferredWidth: 60
            placeholderText: "1"
            value: rows.model ? rows.model.countText : ""
            Accessible.name: qsTr("Number of times")
            onCommit: text => { if (rows.model) rows.model.commitCount(text) }
            onReturnPressed: rows.returnPressed()
        }
        Label {
            text: qsTr("Time(s)")
            MouseArea { anchors.fill: parent; onClicked: if (rows.model) rows.model.repeatMode = 1 }
        }
    }
    RadioButton {
        objectName: "repeatUntilStopped"
        text: qsTr("Repeat Until Stopped")
        checked: rows.model !== null && rows.model.repeatMode === 2
        Accessible.name: text
        onClicked: if (rows.model) rows.model.repeatMode = 2
    }
    RowLayout {
        Label { text: qsTr("Pause:"); font.weight: Font.Medium }
        PrefsNumberField {
            objectName: "repeatPause"
            Layout.preferredWidth: 70
            placeholderText: "0.0"
            value: rows.model ? rows.model.pauseText : ""
            Accessible.name: qsTr("Pause between runs in seconds")
            onCommit: text => { if (rows.model) rows.model.commitPause(text) }
            onReturnPressed: rows.returnPressed()
        }
        Label {
            text: qsTr("(in seconds - example: 0.5)")
            font.pixelSize: 11
            color: rows.palette.placeholderText
        }
    }
}
