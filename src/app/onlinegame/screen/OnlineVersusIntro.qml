import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// The shared versus intro before the first move of an online game.
DS.VersusIntro {
    id: root

    required property OnlineGameScreenModel screenModel
    readonly property QtObject online: screenModel.controller

    game: QtObject {
        readonly property var versusMe: root.screenModel.versusMe
        readonly property var versusOpponent: root.screenModel.versusOpponent
        property bool showVersus: true
        onShowVersusChanged: if (!showVersus) root.online.versusDone()
    }
    active: online.showVersus
    // It fades out once done; a first move or a result takes it away at once.
    enabled: active
    visible: opacity > 0
    opacity: active ? 1 : 0
    Behavior on opacity {
        enabled: !root.reduced && root.screenModel.moveCount === 0 && !root.online.hasResult
        NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
    }
}
