import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// The title block at the top of a section page.
Column {
    id: root

    property string title
    property string subtitle

    spacing: 2
    bottomPadding: 4

    Text {
        width: root.width
        text: root.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        font: DS.Font.display
        color: DS.Palette.textPrimary
        wrapMode: Text.Wrap
    }
    Text {
        width: root.width
        visible: root.subtitle.length > 0
        text: root.subtitle
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: DS.Font.body
        color: DS.Palette.textSecondary
        wrapMode: Text.Wrap
    }
}
