import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The column titles of an items list: active, kind, name.
RowLayout {
    id: header
    spacing: 0
    Label { text: qsTr("Acti…"); Layout.preferredWidth: 36; horizontalAlignment: Text.AlignHCenter; font.pixelSize: 10; font.bold: true; color: header.palette.placeholderText }
    Label { text: qsTr("Kind"); Layout.preferredWidth: 28; horizontalAlignment: Text.AlignHCenter; font.pixelSize: 10; font.bold: true; color: header.palette.placeholderText }
    Label { text: qsTr("Name"); Layout.fillWidth: true; font.pixelSize: 10; font.bold: true; color: header.palette.placeholderText }
}
