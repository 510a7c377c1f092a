import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// One button of a game's action bar: its symbol over a short title, both in the tint; the title
// shrinks a little before it is ever cut.
DS.PressScaleButton {
    id: root

    property string systemImage
    property color tint: DS.Palette.textPrimary
    readonly property bool titleFits: !label.truncated

    implicitHeight: 52
    Accessible.name: text

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 4
            Item {
                width: parent.width
                height: 24
                DS.Icon {
                    anchors.centerIn: parent
                    name: root.systemImage
                    size: 19
                    color: root.tint
                }
            }
            Text {
                id: label
                objectName: "actionTitle"
                width: parent.width
                leftPadding: 2
                rightPadding: 2
                horizontalAlignment: Text.AlignHCenter
                text: root.text
                textFormat: Text.PlainText
                font: DS.Font.make(true, 600, 11)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.tint
            }
        }
    }
}
