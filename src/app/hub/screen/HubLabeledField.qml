import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Design as DS

// A titled one-line field; title and prompt come translated.
Column {
    id: root

    property string title
    property alias text: field.text
    property string prompt
    property alias field: field

    spacing: 5
    Text {
        Accessible.ignored: true
        text: root.title
        font: DS.Font.make(false, 600, 12)
        color: DS.Palette.textSecondary
    }
    TextField {
        id: field
        objectName: root.objectName + "-field"
        width: root.width
        padding: 10
        placeholderText: root.prompt
        // The title names the field; the prompt only describes it.
        Accessible.name: root.title
        Accessible.description: root.prompt
        placeholderTextColor: DS.Palette.textSecondary
        color: DS.Palette.textPrimary
        font: DS.Font.make(false, 400, 13)
        background: Rectangle { radius: 10; color: DS.Palette.surfaceSecondary }
    }
}
