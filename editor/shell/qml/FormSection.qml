import QtQuick
import QtQuick.Layouts

// A form's vertical stack of rows, 8 apart, opened by its section header.
ColumnLayout {
    id: section

    property string title: ""
    default property alias rows: body.data

    spacing: 8
    CommandSectionHeader {
        visible: section.title !== ""
        title: section.title
        Layout.fillWidth: true
    }
    ColumnLayout {
        id: body
        spacing: 8
        Layout.fillWidth: true
    }
}
