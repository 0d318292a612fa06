import QtQuick

// A system symbol from the host's "symbol" image provider, in one colour.
Image {
    property string name
    property color tint: palette.text
    property int size: 16

    sourceSize: Qt.size(size, size)
    source: name === "" ? "" : "image://symbol/" + name + "?color=" + encodeURIComponent(tint)
    Accessible.ignored: true
}
