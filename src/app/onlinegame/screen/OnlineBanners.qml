import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The status around the board, in this order: the result with its bar, the opponent's draw
// offer, the opponent gone, our own reconnection.
Column {
    id: root

    required property OnlineGameScreenModel screenModel
    readonly property QtObject game: screenModel.controller

    spacing: 12

    DS.Card {
        objectName: "resultBanner"
        visible: root.game.hasResult
        width: parent.width
        height: visible ? resultBar.implicitHeight + 36 : 0
        OnlineResultBar {
            id: resultBar
            width: parent.width
            screenModel: root.screenModel
        }
    }
    DS.Card {
        objectName: "drawOffer"
        visible: root.game.showDrawOffer
        width: parent.width
        height: visible ? offer.implicitHeight + 36 : 0
        Column {
            id: offer
            width: parent.width
            spacing: 10
            Row {
                spacing: 8
                DS.Icon { name: "equal.circle.fill"; size: 18; color: DS.Palette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: Lang.translate("Raqib durang taklif qilmoqda")
                    font: DS.Font.headline
                    color: DS.Palette.textPrimary
                }
            }
            Row {
                spacing: 8
                DS.PrimaryButton {
                    objectName: "acceptDraw"
                    width: 150
                    text: Lang.translate("Qabul qiliş")
                    onClicked: root.game.respondToDraw(true)
                }
                DS.SecondaryButton {
                    objectName: "declineDraw"
                    width: 150
                    text: Lang.translate("Rad etiş")
                    onClicked: root.game.respondToDraw(false)
                }
            }
        }
    }
    Rectangle {
        objectName: "opponentOffline"
        visible: root.game.showOpponentDisconnected
        width: parent.width
        height: visible ? offline.implicitHeight + 24 : 0
        radius: 12
        color: Qt.rgba(DS.Palette.orange.r, DS.Palette.orange.g, DS.Palette.orange.b, 0.12)
        Row {
            id: offline
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            DS.Icon { name: "wifi.slash"; size: 14; color: DS.Palette.orange }
            Text {
                width: parent.width - 22
                wrapMode: Text.Wrap
                text: Lang.translate("Raqibning ulanişi uzildi. Qaytişini kutyapmiz…")
                font: DS.Font.make(false, 600, 12)
                color: DS.Palette.orange
            }
        }
    }
    Row {
        objectName: "reconnecting"
        visible: root.game.showReconnecting
        spacing: 8
        DS.Icon { name: "arrow.triangle.2.circlepath"; size: 14; color: DS.Palette.gold }
        Text {
            text: Lang.translate("Serverga qayta ulanmoqda…")
            font: DS.Font.make(false, 600, 12)
            color: DS.Palette.gold
        }
    }
}
