// Picks a file (or a folder, with canChooseDirectories), filtered by
// nameFilters, starting in startingDirectory when it exists.
BrowseRow {
    kind: canChooseDirectories ? "folder" : "file"
}
