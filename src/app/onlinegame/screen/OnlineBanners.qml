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
    // Where the column is too short for the offer's card beside a playable board, the offer takes
    // one row: its text beside its two buttons.
    property bool compactOffer: false
    // The height once every banner has come in or gone: the screen makes room for it at once, so
    // nothing moves under the pointer while a banner slides in.
    readonly property real settledHeight: settledFor(compactOffer)
    // The same with the offer in the form asked, so that the screen can choose it.
    function settledFor(compact) {
        const offerHeight = compact ? compactOfferHeight : fullOfferHeight
        const parts = [root.game.hasResult ? resultCard.height : 0, root.game.showDrawOffer ? offerHeight : 0,
                       ownOffer.visible ? ownOffer.height : 0, offlineBanner.visible ? offlineBanner.height : 0,
                       reconnectingRow.visible ? reconnectingRow.height : 0].filter(h => h > 0)
        return parts.reduce((sum, h) => sum + h, 0) + Math.max(0, parts.length - 1) * spacing
    }
    readonly property real fullOfferHeight: Math.ceil(headlineMetrics.height) + 10 + 44 + 2 * 18
    readonly property real compactOfferHeight: 34 + 2 * 7
    FontMetrics { id: headlineMetrics; font: DS.Font.headline }
    // The buttons' titles, for their width in the compact row.
    readonly property font offerButtonFont: DS.Font.make(true, 600, 15)
    TextMetrics { id: acceptMetrics; font: root.offerButtonFont; text: Lang.translate("Qabul qiliş") }
    TextMetrics { id: declineMetrics; font: root.offerButtonFont; text: Lang.translate("Rad etiş") }

    // The result and the draw offer come in from the top edge while fading in, and leave the
    // same way.
    component Reveal: Item {
        id: reveal
        property bool shown: false
        default property alias content: slot.data
        property real progress: shown ? 1 : 0
        Behavior on progress { enabled: !DS.Motion.reduced; NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
        visible: progress > 0
        opacity: progress
        clip: progress < 1
        height: slot.childrenRect.height * progress
        Item {
            id: slot
            width: parent.width
            y: -(1 - reveal.progress) * 24
        }
    }

    Reveal {
        width: parent.width
        shown: root.game.hasResult
        DS.Card {
            id: resultCard
            objectName: "resultBanner"
            width: parent.width
            height: resultBar.implicitHeight + 36
            OnlineResultBar {
                id: resultBar
                width: parent.width
                screenModel: root.screenModel
            }
        }
    }
    Reveal {
        width: parent.width
        shown: root.game.showDrawOffer
        DS.Card {
            id: drawCard
            objectName: "drawOffer"
            width: parent.width
            padding: root.compactOffer ? 7 : 18
            height: root.compactOffer ? root.compactOfferHeight : root.fullOfferHeight
            // Full: the text, the buttons under it. Compact: the text beside the buttons.
            Item {
                id: offer
                width: parent.width
                height: parent.height
                Row {
                    id: offerTitle
                    x: root.compactOffer ? 4 : 0
                    width: root.compactOffer ? offer.width - offerButtons.width - 12 : offer.width
                    height: root.compactOffer ? offer.height : Math.ceil(headlineMetrics.height)
                    spacing: 8
                    DS.Icon { name: "equal.circle.fill"; size: 18; color: DS.Palette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        id: offerLabel
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 26
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: Lang.translate("Raqib durang taklif qilmoqda")
                        font: root.compactOffer ? DS.Font.make(false, 700, 13) : DS.Font.headline
                        wrapMode: Text.WordWrap
                        maximumLineCount: root.compactOffer ? 2 : 1
                        fontSizeMode: root.compactOffer ? Text.Fit : Text.FixedSize
                        minimumPixelSize: 11
                        elide: Text.ElideRight
                        color: DS.Palette.textPrimary
                    }
                }
                Row {
                    id: offerButtons
                    // A button takes its title's width in the row, half the card under the text.
                    readonly property real buttonWidth: Math.min(150, (offer.width - spacing) / 2)
                    x: root.compactOffer ? offer.width - width : 0
                    y: root.compactOffer ? 0 : offerTitle.height + 10
                    spacing: 8
                    DS.PrimaryButton {
                        objectName: "acceptDraw"
                        width: root.compactOffer ? Math.ceil(acceptMetrics.advanceWidth) + 2 + leftPadding + rightPadding : offerButtons.buttonWidth
                        height: root.compactOffer ? 34 : 44
                        text: Lang.translate("Qabul qiliş")
                        onClicked: root.game.respondToDraw(true)
                    }
                    DS.SecondaryButton {
                        objectName: "declineDraw"
                        width: root.compactOffer ? Math.ceil(declineMetrics.advanceWidth) + 2 + leftPadding + rightPadding : offerButtons.buttonWidth
                        height: root.compactOffer ? 34 : 44
                        text: Lang.translate("Rad etiş")
                        onClicked: root.game.respondToDraw(false)
                    }
                }
            }
        }
    }
    // The player's own offer: sent, then declined (until the next move).
    Row {
        id: ownOffer
        objectName: "ownDrawOffer"
        visible: root.game.showOwnDrawOffer || root.game.showDrawDeclined
        width: parent.width
        spacing: 8
        DS.Icon {
            name: "equal.circle"
            size: 14
            color: root.game.showDrawDeclined ? DS.Palette.danger : DS.Palette.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: parent.width - 22
            wrapMode: Text.Wrap
            text: root.game.showDrawDeclined ? Lang.translate("Raqib durang taklifini rad etdi.")
                                             : Lang.translate("Durang taklif qilindi. Raqib javobini kutyapmiz…")
            font: DS.Font.make(false, 600, 12)
            color: root.game.showDrawDeclined ? DS.Palette.danger : DS.Palette.textSecondary
        }
    }
    Rectangle {
        id: offlineBanner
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
        id: reconnectingRow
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
