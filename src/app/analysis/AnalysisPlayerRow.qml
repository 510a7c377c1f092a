import QtQuick
import Tolvera.Common
import Tolvera.Design as DS

// A player beside the review board: avatar, name, rating in brackets, and the result on one row.
Item {
    id: root

    property string name
    // Negative: no rating.
    property int rating: -1
    property string result

    implicitHeight: 34

    Row {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - badge.width - 8
        spacing: 8
        DS.Avatar {
            size: 30
            player: ({ name: root.name, rating: Math.max(0, root.rating), flag: "" })
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "playerName"
            width: Math.min(implicitWidth, parent.width - 38 - (ratingText.visible ? ratingText.width + 8 : 0))
            text: root.name
            textFormat: Text.PlainText
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: ratingText
            visible: root.rating >= 0
            text: "(" + root.rating + ")"
            font: DS.Font.caption
            color: DS.Palette.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle {
        id: badge
        visible: root.result.length > 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? resultText.implicitWidth + 16 : 0
        height: 24
        radius: DS.Radius.small
        color: DS.Palette.surfaceSecondary
        Text {
            id: resultText
            anchors.centerIn: parent
            text: root.result
            font: DS.Font.badge
            color: DS.Palette.textPrimary
        }
    }
}
