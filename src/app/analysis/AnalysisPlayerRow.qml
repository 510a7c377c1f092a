import QtQuick
import Tolvera.Common
import Tolvera.Design as DS

// A player beside the review board: the avatar with initials on the name's tint, the name, the
// rating in brackets and, on White's row, the result.
Item {
    id: root

    // {name, rating, tint, initials}
    property var player: ({})
    property bool hasRating: false
    property string result

    implicitHeight: 34

    Row {
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 8 - badge.width - (badge.visible ? 8 : 0)
        spacing: 8
        DS.Avatar {
            id: avatar
            objectName: "playerAvatar"
            size: 30
            player: root.player
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "playerName"
            width: Math.min(implicitWidth, parent.width - avatar.width - 8 - (ratingText.visible ? ratingText.width + 8 : 0))
            text: root.player.name || ""
            textFormat: Text.PlainText
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: ratingText
            visible: root.hasRating
            text: "(" + root.player.rating + ")"
            font: DS.Font.caption
            color: DS.Palette.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle {
        id: badge
        objectName: "resultBadge"
        visible: root.result.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? resultText.implicitWidth + 16 : 0
        height: resultText.implicitHeight + 6
        radius: 6
        color: DS.Palette.surfaceSecondary
        Text {
            id: resultText
            anchors.centerIn: parent
            text: root.result
            textFormat: Text.PlainText
            font: DS.Font.make(false, 700, 12)
            color: DS.Palette.textPrimary
        }
    }
}
