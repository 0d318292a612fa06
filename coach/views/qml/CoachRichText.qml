import QtQuick
import QtQuick.Controls

// One piece of coach text: rich text made only of the converter's tags,
// read-only and selectable; its accessible text is the plain text. Links
// open only through the workspace, which admits http, https and mailto.
TextEdit {
    id: text

    required property var styled
    property var workspace: null

    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.RichText
    color: palette.text
    text: styled ? styled.rich : ""
    Accessible.role: Accessible.StaticText
    Accessible.name: styled ? styled.plain : ""
    onLinkActivated: link => { if (workspace) workspace.openLink(link) }
    HoverHandler {
        cursorShape: text.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
