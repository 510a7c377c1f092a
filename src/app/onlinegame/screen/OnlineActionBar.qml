import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The game's actions: take back, draw, resign (after a question) and, in the compact layout,
// flip. Each is one call of the controller; the match decides what is enabled. Compact: symbols
// over short titles; wide: buttons with their symbol before the title.
Row {
    id: root

    required property QtObject game
    property bool showsFlip: true
    readonly property int count: showsFlip ? 4 : 3
    readonly property real buttonWidth: (width - (count - 1) * spacing) / count

    spacing: showsFlip ? 0 : 8
    height: showsFlip ? 52 : 44

    Loader {
        active: root.showsFlip
        visible: active
        sourceComponent: Row {
            DS.ActionBarButton {
                objectName: "onlineTakeback"
                width: root.buttonWidth
                enabled: root.game.canRequestTakeback
                text: root.game.takebackTitle
                systemImage: "arrow.uturn.backward"
                onClicked: root.game.requestTakeback()
            }
            DS.ActionBarButton {
                objectName: "onlineDraw"
                width: root.buttonWidth
                enabled: root.game.canOfferDraw
                text: Lang.translate("Durang")
                systemImage: "equal.circle"
                onClicked: root.game.offerDraw()
            }
            DS.ActionBarButton {
                objectName: "onlineResign"
                width: root.buttonWidth
                enabled: root.game.canResign
                text: Lang.translate("Taslim")
                systemImage: "flag.fill"
                tint: DS.Palette.danger
                onClicked: root.game.confirmResign = true
            }
            DS.ActionBarButton {
                objectName: "onlineFlip"
                width: root.buttonWidth
                text: Lang.translate("Aylantirish")
                systemImage: "arrow.up.arrow.down"
                onClicked: root.game.flipBoard()
            }
        }
    }
    // Wide, each button takes what its title needs and an equal share of what is left, so that a
    // long title ("Вернуть ход") is not shrunk beside two short ones.
    readonly property font wideFont: DS.Font.make(true, 600, 15)
    TextMetrics { id: takebackLabel; font: root.wideFont; text: root.game.takebackTitle }
    TextMetrics { id: drawLabel; font: root.wideFont; text: Lang.translate("Durang") }
    TextMetrics { id: resignLabel; font: root.wideFont; text: Lang.translate("Taslim") }
    // A button's room around its title: the symbol, its gap and the padding.
    readonly property real chrome: 15 + 6 + 2 * 10 + 2
    readonly property var needs: [takebackLabel.advanceWidth + chrome, drawLabel.advanceWidth + chrome, resignLabel.advanceWidth + chrome]
    readonly property real room: width - 2 * spacing
    function wideWidth(index) {
        const total = needs[0] + needs[1] + needs[2]
        return total >= room ? needs[index] * room / total : needs[index] + (room - total) / 3
    }
    Loader {
        active: !root.showsFlip
        visible: active
        sourceComponent: Row {
            spacing: root.spacing
            DS.SecondaryButton {
                objectName: "onlineTakeback"
                width: root.wideWidth(0)
                enabled: root.game.canRequestTakeback
                text: root.game.takebackTitle
                iconName: "arrow.uturn.backward"
                onClicked: root.game.requestTakeback()
            }
            DS.SecondaryButton {
                objectName: "onlineDraw"
                width: root.wideWidth(1)
                enabled: root.game.canOfferDraw
                text: Lang.translate("Durang")
                iconName: "equal.circle"
                onClicked: root.game.offerDraw()
            }
            DS.SecondaryButton {
                objectName: "onlineResign"
                width: root.wideWidth(2)
                enabled: root.game.canResign
                text: Lang.translate("Taslim")
                iconName: "flag.fill"
                onClicked: root.game.confirmResign = true
            }
        }
    }
}
