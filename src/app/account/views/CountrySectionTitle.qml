import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// A list section's heading in the country picker.
Text {
    topPadding: 6
    bottomPadding: 2
    font: DS.Font.make(false, 600, 12)
    color: DS.Palette.textSecondary
    wrapMode: Text.Wrap
}
