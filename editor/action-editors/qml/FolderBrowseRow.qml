// Picks a folder; its name keeps any dots.
BrowseRow {
    kind: "folder"
}
