import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Under the board: take back, resign, draw, flip, the settings sheet and leaving.
Row {
    id: root

    required property QtObject game
    readonly property real buttonWidth: (width - 5 * spacing) / 6

    spacing: 6
    height: 44

    DS.SecondaryButton {
        objectName: "takeBack"
        width: root.buttonWidth
        enabled: root.game.canTakeBack
        text: Lang.translate("Orqaga")
        onClicked: root.game.takeBack()
    }
    DS.SecondaryButton {
        objectName: "resign"
        width: root.buttonWidth
        enabled: root.game.canResign
        text: Lang.translate("Taslim")
        onClicked: root.game.confirmResign = true
    }
    DS.SecondaryButton {
        objectName: "draw"
        width: root.buttonWidth
        enabled: root.game.canAgreeDraw
        text: Lang.translate("Durang")
        onClicked: root.game.agreeDraw()
    }
    DS.SecondaryButton {
        objectName: "flip"
        width: root.buttonWidth
        text: Lang.translate("Aylantirish")
        onClicked: root.game.flipBoard()
    }
    DS.SecondaryButton {
        objectName: "settings"
        width: root.buttonWidth
        text: Lang.translate("Sozlamalar")
        onClicked: root.game.showSettings = true
    }
    DS.SecondaryButton {
        objectName: "exit"
        width: root.buttonWidth
        text: Lang.translate("O'yindan chiqish")
        onClicked: root.game.requestExit()
    }
}
