import QtQuick
import QtQuick.Controls

// Fills a Menu from rows [{kind, title, rows?}]: "divider" rows become
// separators, rows with `rows` nested menus, every other row an entry that
// calls `picked(row)`. Built when the menu opens, so it shows the store as
// it is then. A screen reader's press chooses an entry or opens a nested
// menu, as a click does.
QtObject {
    id: builder

    property Component entryComponent: Component {
        MenuItem {}
    }
    property Component dividerComponent: Component {
        MenuSeparator {}
    }
    property Component menuComponent: Component {
        Menu {}
    }

    function fill(menu, rows, picked) {
        // Also makes the entries of nested menus.
        menu.delegate = entryComponent
        while (menu.count > 0)
            menu.removeItem(menu.itemAt(0))
        for (const row of rows) {
            if (row.kind === "divider") {
                menu.addItem(dividerComponent.createObject(menu.contentItem))
            } else if (row.rows !== undefined) {
                const nested = menuComponent.createObject(menu, { title: row.title })
                fill(nested, row.rows, picked)
                menu.addMenu(nested)
            } else {
                const entry = entryComponent.createObject(menu.contentItem, { text: row.title })
                entry.Accessible.name = row.title
                entry.triggered.connect(() => picked(row))
                menu.addItem(entry)
            }
        }
    }
}
