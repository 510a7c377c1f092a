import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// One country: flag, name and code; the whole row takes the click.
DS.PressScaleButton {
    id: row

    required property string code
    required property string name
    required property string flag
    signal picked(string code)

    height: 44
    Accessible.name: name
    background: Rectangle {
        radius: DS.Radius.small
        color: row.hovered ? DS.Palette.surfaceSecondary : "transparent"
    }
    contentItem: Item {
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                text: row.flag
                textFormat: Text.PlainText
                font: DS.Font.make(false, 400, 22)
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: row.width - 120
                text: row.name
                textFormat: Text.PlainText
                font: DS.Font.body
                color: DS.Palette.textPrimary
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.code
            textFormat: Text.PlainText
            font: DS.Font.badge
            color: DS.Palette.textSecondary
        }
    }
    onClicked: row.picked(row.code)
}
