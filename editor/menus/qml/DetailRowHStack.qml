import QtQuick
import QtQuick.Layouts

// The footer row of the editors' lists: its controls 2 points apart.
RowLayout {
    spacing: 2
}
