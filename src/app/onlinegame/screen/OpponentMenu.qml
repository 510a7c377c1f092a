import QtQuick
import Tolvera.App
import Tolvera.Common

// The opponent's moderation menu (friendship, report, block) behind the round "more" symbol of
// the given size, with a dot while the opponent's friend request waits for the user. The menu is
// the one the shell hands in; it takes the game, the opponent, the size and the dot from here.
Loader {
    id: root

    required property OnlineGameScreenModel screenModel
    required property Component menu
    property real size: 40
    readonly property bool hasBadge: screenModel.controller.opponentFriendRequest.username !== undefined

    sourceComponent: menu
    onLoaded: {
        item.objectName = "opponentMenu"
        item.gameID = Qt.binding(() => root.screenModel.matchID)
        item.username = Qt.binding(() => root.screenModel.opponentUsername)
        item.name = Qt.binding(() => root.screenModel.controller.opponentName)
        item.size = Qt.binding(() => root.size)
        item.hasBadge = Qt.binding(() => root.hasBadge)
    }
}
