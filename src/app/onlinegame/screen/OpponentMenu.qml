import QtQuick
import Tolvera.App
import Tolvera.Common

// The opponent's moderation menu (friendship, report, block) behind the round "more" symbol of
// the given size, with a dot while the opponent's friend request waits for the user.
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
    label: Component {
        ModerationMenuIcon {
            size: root.size
            hasBadge: root.hasBadge
        }
    }
}
