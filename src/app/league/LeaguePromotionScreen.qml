import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The shell's promotion overlay content: the celebration for the promoted league value, closed
// through the shell.
Item {
    id: root

    required property AppShell shell
    readonly property LeaguePromotionModel model: LeaguePromotionModel {
        league: root.shell.promotion
        playerName: root.shell.online.accountDisplayName
    }

    Loader {
        anchors.fill: parent
        active: root.model.controller !== null
        sourceComponent: LeaguePromotionView {
            controller: root.model.controller
            player: root.shell.online.localPlayer
            onClosed: root.shell.closePromotion()
        }
    }
}
