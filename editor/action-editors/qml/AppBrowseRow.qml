// Picks an application (its desktop entry) starting in the user's
// applications folder.
BrowseRow {
    kind: "application"
    iconSize: 22
    buttonText: qsTr("Browse Apps")
    placeholder: qsTr("Click Browse Apps to select  →")
}
