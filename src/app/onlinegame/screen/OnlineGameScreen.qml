import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The running online game. The board follows the client's match and every action is one call of
// the controller; the shell removes the screen once the match is closed.
Item {
    id: root

    property bool compact: width < 720
    // The least side of a board one plays on.
    readonly property real playableSide: 200
    // From the shell: the opponent's moderation menu (see OpponentMenu) and the notice a report or
    // block from it answers with.
    property Component opponentMenu
    property Component moderationNotice

    // The ways out, for the shell: back to the Play section, the finished game's review.
    signal exitRequested()
    signal reviewRequested(var request)

    readonly property OnlineGameScreenModel screenModel: OnlineGameScreenModel {
        onExitRequested: root.exitRequested()
        onReviewRequested: request => root.reviewRequested(request)
    }
    readonly property QtObject game: screenModel.controller
    // Read once: a theme changed meanwhile reaches the next game.
    readonly property var theme: BoardThemes.storedBoard
    readonly property string pieceTheme: BoardThemes.storedPieceSet
    property var boardTheme
    property string boardPieces
    readonly property int userSide: game.userColor < 0 ? 0 : game.userColor

    objectName: "onlineGameScreen"
    // The keyboard player plays on the board first.
    readonly property string firstControl: "boardKeys"
    Component.onCompleted: {
        boardTheme = theme
        boardPieces = pieceTheme
        game.attach()
    }
    Component.onDestruction: game.detach()

    Rectangle { anchors.fill: parent; color: DS.Palette.background }

    // The board with the result card over it, for either layout.
    component BoardStack: Item {
        id: stack
        property real cardRoom: height
        BoardView {
            id: boardView
            objectName: "onlineBoard"
            anchors.fill: parent
            model: root.game.model
            theme: root.boardTheme
            pieceTheme: root.boardPieces
        }
        // A turned board eases in.
        Connections {
            target: root.game.model
            function onOrientationChanged() { if (!DS.Motion.reduced) turnIn.restart() }
        }
        NumberAnimation {
            id: turnIn
            target: boardView
            property: "opacity"
            from: 0.3
            to: 1
            duration: 250
            easing.type: Easing.InOutQuad
        }
        OnlineResultModal {
            anchors.fill: parent
            cardRoom: stack.cardRoom
            screenModel: root.screenModel
            open: root.game.showGameOverModal
        }
    }

    // Wide: the board column and the 360-wide side column. The board gives way first, down to 280;
    // then the side column narrows to 300; the two never overlap.
    Loader {
      anchors.fill: parent
      anchors.margins: 24
      active: root.game.hasMatch && !root.compact
      sourceComponent: Item {
        id: wide
        readonly property real sideWidth: Math.max(300, Math.min(360, width - 24 - 280))
        readonly property real boardArea: Math.max(0, width - sideWidth - 24)
        readonly property real side: Math.max(0, Math.min(boardArea, height - 112 - 20))
        Column {
            x: (wide.boardArea - wide.side) / 2
            y: Math.max(0, (wide.height - height) / 2)
            width: wide.side
            spacing: 10
            OnlinePlayerBar {
                width: parent.width
                screenModel: root.screenModel
                side: 1 - root.userSide
                theme: root.boardTheme
                pieceTheme: root.boardPieces
            }
            // The result card may reach over the bars; drawn above them.
            BoardStack {
                z: 1
                width: wide.side
                height: wide.side
                cardRoom: wide.side + 2 * (56 + 10)
            }
            OnlinePlayerBar {
                width: parent.width
                screenModel: root.screenModel
                side: root.userSide
                theme: root.boardTheme
                pieceTheme: root.boardPieces
            }
        }
        OnlineSideColumn {
            x: wide.width - width
            width: wide.sideWidth
            height: wide.height
            screenModel: root.screenModel
            opponentMenu: root.opponentMenu
        }
      }
    }

    // Compact: header, the scrolling column, the action bar.
    Loader {
      anchors.fill: parent
      active: root.game.hasMatch && root.compact
      sourceComponent: Item {
        id: narrow

        Row {
            id: compactHeader
            x: 16
            y: 4
            width: parent.width - 32
            height: 50
            spacing: 12
            DS.IconButton {
                objectName: "onlineBack"
                iconName: "chevron.left"
                size: 40
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: Lang.translate("Orqaga")
                onClicked: root.game.requestLeave()
            }
            Item {
                objectName: "onlineCompactLogo"
                width: parent.width - 2 * 40 - 2 * parent.spacing
                height: parent.height
                Accessible.role: Accessible.StaticText
                Accessible.name: root.screenModel.title
                DS.AppLogo {
                    anchors.centerIn: parent
                    size: 32
                }
            }
            OpponentMenu {
                anchors.verticalCenter: parent.verticalCenter
                screenModel: root.screenModel
                menu: root.opponentMenu
                size: 40
            }
        }
        Flickable {
            id: scroll
            objectName: "onlineCompactScroll"
            anchors.top: compactHeader.bottom
            anchors.bottom: actionBar.top
            width: parent.width
            contentWidth: width
            // Where the column is wide and low, the banners stand beside the board, which then
            // loses nothing to them; otherwise below it. Set with the board's side.
            property real besideWidth: 0
            readonly property real bodyHeight: besideWidth > 0
                ? Math.max(column.height, opponentBar.y + compactBanners.height)
                : column.height + (compactBanners.height > 0 ? column.spacing + compactBanners.height : 0)
            contentHeight: Math.max(height, bodyHeight + 12)
            interactive: bodyHeight + 12 > height + 1
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // While the result card is up, the board under it is what is seen.
            readonly property bool resultUp: root.game.showGameOverModal
            onResultUpChanged: {
                column.refit()
                Qt.callLater(showBanners)
            }
            function showBanners() {
                if (resultUp)
                    contentY = compactBoard.y + compactBoard.height + 6 <= height ? 0
                        : Math.max(0, Math.min(contentHeight - height, column.y + compactBoard.y - 6))
                else if (compactBanners.height > 0 && contentHeight > height)
                    contentY = contentHeight - height
            }
            // Also after a resize, or the board reaching its least side.
            onContentHeightChanged: Qt.callLater(showBanners)
            onHeightChanged: Qt.callLater(showBanners)
            Column {
                id: column
                // Centred as it will stand once the banners have come in.
                y: Math.max(0, (scroll.height - 12 - height
                                - (scroll.besideWidth > 0 || compactBanners.settledHeight <= 0 ? 0 : compactBanners.settledHeight + spacing)) / 2)
                width: scroll.width - (scroll.besideWidth > 0 ? scroll.besideWidth + 12 : 0)
                spacing: 10
                // The board's side is set, not bound: Qt 6.4 crashed now and then notifying a size
                // binding fed by these positioners while they laid out (a banner sliding in).
                function fitBoard() {
                    const room = scroll.height - 12 - opponentBar.height - userBar.height - compactMoves.height - 3 * column.spacing
                        - (friendBanner.visible ? friendBanner.height + column.spacing : 0)
                    const sideWidth = Math.max(300, Math.min(360, scroll.width - 12 - room - 8))
                    scroll.besideWidth = scroll.width - 12 - sideWidth - 8 >= room ? sideWidth : 0
                    const below = compact => {
                        const banners = compactBanners.settledFor(compact)
                        return scroll.besideWidth > 0 || banners <= 0 ? 0 : banners + column.spacing
                    }
                    // Below a playable board the offer's card gives way to its one-row form, and
                    // then, while the game runs, the moves give the banners their place.
                    const compactOffer = root.game.showDrawOffer && room - below(false) < root.playableSide
                    const movesAside = !root.game.hasResult && below(compactOffer) > 0 && room - below(compactOffer) < root.playableSide
                    compactBanners.compactOffer = compactOffer
                    compactMoves.visible = !movesAside
                    const playSide = Math.max(120, Math.min(column.width - 8, room - below(compactOffer)
                        + (movesAside ? compactMoves.height + column.spacing : 0)))
                    // The result card lies on the board: the board then takes what the column
                    // shows, so that the card need not shrink.
                    const side = scroll.resultUp ? Math.max(playSide, Math.min(column.width - 8, scroll.height - 12)) : playSide
                    compactBoard.width = side
                    compactBoard.height = side
                }
                function refit() { Qt.callLater(fitBoard) }
                Component.onCompleted: fitBoard()
                onWidthChanged: refit()
                Connections { target: scroll; function onHeightChanged() { column.refit() } }
                Rectangle {
                    id: friendBanner
                    objectName: "friendRequestBanner"
                    onVisibleChanged: column.refit()
                    readonly property var request: root.game.opponentFriendRequest
                    visible: request.username !== undefined
                    x: 12
                    width: parent.width - 24
                    height: visible ? 48 : 0
                    radius: 10
                    color: DS.Palette.surface
                    Row {
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        DS.Icon { name: "person.badge.plus"; size: 16; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            width: parent.width - 16 - accept.width - 20
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            text: parent.parent.request.text || ""
                            textFormat: Text.PlainText
                            font: DS.Font.bodyEmphasis
                            color: DS.Palette.textPrimary
                        }
                        DS.PressScaleButton {
                            id: accept
                            objectName: "acceptOpponentFriend"
                            anchors.verticalCenter: parent.verticalCenter
                            width: acceptText.implicitWidth + 20
                            height: acceptText.implicitHeight + 10
                            background: Rectangle { radius: height / 2; color: DS.Palette.accent }
                            contentItem: Text {
                                id: acceptText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: Lang.translate("Qabul qilish")
                                font: DS.Font.make(false, 700, 12)
                                color: "black"
                            }
                            onClicked: root.game.acceptOpponentFriendRequest()
                        }
                    }
                }
                OnlinePlayerBar {
                    id: opponentBar
                    onHeightChanged: column.refit()
                    x: 12
                    width: parent.width - 24
                    screenModel: root.screenModel
                    side: 1 - root.userSide
                    theme: root.boardTheme
                    pieceTheme: root.boardPieces
                }
                // The width of the column, as on the local board, while both bars, the moves and
                // the banners (an offer, a lost opponent, the result) stay in sight with it.
                BoardStack {
                    id: compactBoard
                    x: (parent.width - width) / 2
                }
                OnlinePlayerBar {
                    id: userBar
                    onHeightChanged: column.refit()
                    x: 12
                    width: parent.width - 24
                    screenModel: root.screenModel
                    side: root.userSide
                    theme: root.boardTheme
                    pieceTheme: root.boardPieces
                }
                DS.CompactMoveStrip {
                    id: compactMoves
                    onHeightChanged: column.refit()
                    x: 12
                    width: parent.width - 24
                    board: root.game.model
                }
            }
            OnlineBanners {
                id: compactBanners
                x: scroll.besideWidth > 0 ? column.width : 12
                // Beside the board they stay in sight while the column scrolls under the result card.
                y: scroll.besideWidth > 0 ? Math.max(column.y + opponentBar.y, scroll.contentY + 6)
                                          : column.y + column.height + column.spacing
                width: scroll.besideWidth > 0 ? scroll.besideWidth : scroll.width - 24
                screenModel: root.screenModel
                // Where the board can shrink no further, a new banner is scrolled into view.
                onSettledHeightChanged: column.refit()
                onHeightChanged: Qt.callLater(scroll.showBanners)
            }
        }
        Rectangle {
            id: actionBar
            anchors.bottom: parent.bottom
            width: parent.width
            height: 62
            color: DS.Palette.surface
            Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }
            OnlineActionBar {
                x: 8
                y: 8
                width: parent.width - 16
                game: root.game
            }
        }
      }
    }

    OnlineVersusIntro {
        anchors.fill: parent
        screenModel: root.screenModel
        theme: root.boardTheme
    }

    DS.AlertBox {
        objectName: "takebackRequest"
        anchors.fill: parent
        open: root.game.showTakebackRequest
        title: root.game.takebackRequestTitle
        message: Lang.translate("Oxirgi yurishini qaytarishga ruxsat berasizmi?")
        buttons: [{ text: Lang.translate("Ruxsat berish"), role: "default", action: () => root.game.respondToTakeback(true) },
                  { text: Lang.translate("Rad etish"), role: "cancel", action: () => root.game.respondToTakeback(false) }]
        onDismissed: root.game.takebackAlertHidden()
    }
    DS.AlertBox {
        objectName: "takebackRefused"
        anchors.fill: parent
        open: root.game.showTakebackRefused
        title: Lang.translate("Raqib yurishni qaytarishga rozi bo'lmadi.")
        buttons: [{ text: "OK", role: "cancel", action: () => root.game.takebackRefusedHidden() }]
        onDismissed: root.game.takebackRefusedHidden()
    }
    // A report or block from the opponent menu answers here, over the game.
    Loader {
        anchors.fill: parent
        sourceComponent: root.moderationNotice
    }
    DS.ConfirmSheet {
        objectName: "confirmOnlineResign"
        anchors.fill: parent
        open: root.game.confirmResign
        title: Lang.translate("Taslim bölasizmi?")
        message: Lang.translate("Öyin mag'lubiyat bilan tugaydi.")
        confirmText: Lang.translate("Taslim bölish")
        onConfirmed: root.game.resign()
        onCancelled: root.game.confirmResign = false
    }
    DS.ConfirmSheet {
        objectName: "confirmOnlineLeave"
        anchors.fill: parent
        open: root.game.confirmLeave
        title: Lang.translate("Öyinni tark etasizmi?")
        message: Lang.translate("O'yin davom etayapti. Chiqsangiz, taslim bo'lgan hisoblanasiz.")
        confirmText: Lang.translate("Taslim bölib çiqiş")
        cancelText: Lang.translate("Qolish")
        onConfirmed: root.game.leaveAndResign()
        onCancelled: root.game.confirmLeave = false
    }
}
