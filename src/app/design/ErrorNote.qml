import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// An inline error under a form: a warning sign and the message, wrapped to its full height. The
// caller hands in a translated text.
Rectangle {
    id: root

    property string text

    implicitWidth: 320
    implicitHeight: message.implicitHeight + 24
    radius: 12
    color: Qt.rgba(DS.Palette.danger.r, DS.Palette.danger.g, DS.Palette.danger.b, 0.12)

    DS.Icon {
        id: sign
        x: 12
        y: 12
        name: "exclamationmark.triangle.fill"
        size: 16
        color: DS.Palette.danger
    }
    Text {
        id: message
        x: sign.x + sign.width + 10
        y: 12
        width: root.width - x - 12
        wrapMode: Text.Wrap
        text: root.text
        textFormat: Text.PlainText
        font: DS.Font.caption
        color: DS.Palette.textPrimary
    }
}
