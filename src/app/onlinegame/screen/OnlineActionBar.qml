import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The game's actions: take back, draw, resign (after a question) and, in the compact layout,
// flip. Each is one call of the controller; the match decides what is enabled.
Row {
    id: root

    required property QtObject game
    property bool showsFlip: true
    readonly property int count: showsFlip ? 4 : 3
    readonly property real buttonWidth: (width - (count - 1) * spacing) / count

    spacing: 8
    height: 44

    DS.SecondaryButton {
        objectName: "onlineTakeback"
        width: root.buttonWidth
        enabled: root.game.canRequestTakeback
        text: root.game.takebackTitle
        onClicked: root.game.requestTakeback()
    }
    DS.SecondaryButton {
        objectName: "onlineDraw"
        width: root.buttonWidth
        enabled: root.game.canOfferDraw
        text: Lang.translate("Durang")
        onClicked: root.game.offerDraw()
    }
    DS.SecondaryButton {
        objectName: "onlineResign"
        width: root.buttonWidth
        enabled: root.game.canResign
        text: Lang.translate("Taslim")
        contentItem: Text {
            text: parent.text
            color: DS.Palette.danger
            font: DS.Font.make(true, 600, 15)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        onClicked: root.game.confirmResign = true
    }
    DS.SecondaryButton {
        objectName: "onlineFlip"
        visible: root.showsFlip
        width: root.buttonWidth
        text: Lang.translate("Aylantirish")
        onClicked: root.game.flipBoard()
    }
}
