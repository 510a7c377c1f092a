import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The opponent's moderation menu (friendship, report, block) behind a round ellipsis of the given
// size, with a dot while the opponent's friend request waits for the user.
PlayerModerationMenu {
    id: root

    required property OnlineGameScreenModel screenModel
    property real size: 40
    readonly property bool hasBadge: screenModel.controller.opponentFriendRequest.username !== undefined

    objectName: "opponentMenu"
    client: OnlineClient
    gameID: screenModel.matchID
    username: screenModel.opponentUsername
    name: screenModel.controller.opponentName
    implicitWidth: size
    implicitHeight: size

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: DS.Palette.surfaceSecondary
        }
        DS.Icon {
            anchors.centerIn: parent
            name: "ellipsis"
            size: Math.round(0.45 * root.size)
            color: DS.Palette.textPrimary
        }
        Rectangle {
            objectName: "opponentMenuBadge"
            visible: root.hasBadge
            x: parent.width - width + 1
            y: -1
            width: 10
            height: 10
            radius: 5
            color: DS.Palette.danger
            border.width: 2
            border.color: DS.Palette.background
        }
    }
}
