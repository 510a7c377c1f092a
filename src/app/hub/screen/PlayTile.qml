import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// A menu tile of the play hub: a tinted symbol, title and subtitle, and a chevron.
DS.PressScaleButton {
    id: root

    property string iconName
    property color tint
    property string title
    property string subtitle

    implicitHeight: row.implicitHeight + 28
    Accessible.name: title

    background: Rectangle {
        radius: 20
        color: DS.Palette.surface
        border.width: 1
        border.color: DS.Palette.hairline
    }
    contentItem: Item {
        Row {
            id: row
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
            Rectangle {
                width: 54
                height: 54
                radius: 15
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient {
                    orientation: Gradient.Vertical
                    GradientStop { position: 0; color: root.tint }
                    GradientStop { position: 1; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.7) }
                }
                DS.Icon { anchors.centerIn: parent; name: root.iconName; size: 24; color: "white" }
            }
            Column {
                width: row.width - 54 - 13 - 2 * row.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: root.title
                    font: DS.Font.make(true, 700, 19)
                    color: DS.Palette.textPrimary
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.subtitle
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
            }
            DS.Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 13
                color: DS.Palette.textSecondary
            }
        }
    }
}
