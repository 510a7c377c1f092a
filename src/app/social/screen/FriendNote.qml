import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// A boxed information or error note across the full width.
Rectangle {
    id: root

    property string text
    property bool isError: false
    readonly property color tint: isError ? DS.Palette.danger : DS.Palette.accent

    implicitHeight: row.implicitHeight + 24
    radius: DS.Radius.medium
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Row {
        id: row
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10
        DS.Icon {
            name: root.isError ? "exclamationmark.triangle.fill" : "info.circle.fill"
            color: root.tint
            size: 16
        }
        Text {
            objectName: "noteText"
            width: row.width - 26
            text: root.text
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.textPrimary
            wrapMode: Text.Wrap
        }
    }
}
