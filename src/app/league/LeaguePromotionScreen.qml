import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The promotion overlay's content: the celebration for the promoted league value ({tier, crowns} or
// a LeagueInfo); closing it is the host's.
Item {
    id: root

    required property var league
    required property string playerName
    // The player map Avatar draws.
    required property var player
    signal closed()

    readonly property LeaguePromotionModel model: LeaguePromotionModel {
        league: root.league
        playerName: root.playerName
    }

    Loader {
        anchors.fill: parent
        active: root.model.controller !== null
        sourceComponent: LeaguePromotionView {
            controller: root.model.controller
            player: root.player
            onClosed: root.closed()
        }
    }
}
