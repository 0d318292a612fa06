import QtQuick
import QtQuick.Controls

// A form's title: headline font, centred, 8 above and 4 below.
Label {
    property string title: ""

    text: title
    textFormat: Text.PlainText
    font.bold: true
    font.pixelSize: 15
    horizontalAlignment: Text.AlignHCenter
    topPadding: 8
    bottomPadding: 4
}
