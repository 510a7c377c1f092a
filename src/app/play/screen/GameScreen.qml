import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// One local game. Wide: the board between the player bars beside a side panel with the game's
// header, the moves or settings and draw, resign, take back. Compact: a header with the way back and
// the settings, the board column, and an action bar pinned to the bottom. The result card covers
// the board in both.
Item {
    id: root

    // The game's setup map {id, mode, minutes, increment, level, color}.
    property var setup: ({})
    property bool compact: width < 720
    // The stored board and pieces (boardTheme, pieceTheme, showsLegalMoves, pieceSetIds and the
    // set's names and credits), from the shell; the game's settings change them here and for later
    // games.
    required property QtObject themeSettings

    // The ways out, for the shell.
    signal exitRequested()
    signal rematchRequested(var setup)
    signal reviewRequested(var request)

    readonly property GameScreenModel screenModel: GameScreenModel {
        setup: root.setup
        onExitRequested: root.exitRequested()
        onRematchRequested: setup => root.rematchRequested(setup)
        onReviewRequested: request => root.reviewRequested(request)
    }
    readonly property QtObject game: screenModel.controller
    readonly property var theme: BoardThemes.board(themeSettings.boardTheme)
    readonly property string pieceTheme: themeSettings.pieceTheme
    readonly property int bottomSide: game ? game.model.orientation : 0

    objectName: "gameScreen"
    // Escape takes the way back as the back button does (an unfinished game asks first); a card
    // up answers it itself.
    Keys.onEscapePressed: event => {
        if (game && !game.confirmResign && !game.confirmExit && !game.showSettings && !game.showGameOverModal)
            game.requestExit()
        else
            event.accepted = false
    }
    // The keyboard player plays on the board first; once the game is over, the game's choices
    // come first, so that a compact column shows them rather than the board that takes no moves.
    readonly property string firstControl: game && game.isGameOver ? "cardReview" : "boardKeys"
    // A rematch hands in a new setup and so a new controller on the same screen.
    property QtObject started: null
    function start() {
        if (game && started !== game) {
            started = game
            game.setUp()
        }
    }
    onGameChanged: start()
    Component.onCompleted: start()

    Rectangle { anchors.fill: parent; color: DS.Palette.background }

    Loader {
        anchors.fill: parent
        active: root.game !== null
        sourceComponent: root.compact ? compactLayout : wideLayout
    }

    // The board with the coach's hint and, once the game is over, the result card over it.
    component BoardSquare: Item {
        id: square
        required property real side
        property real cardRoom: side
        property real shadowOpacity: 0.18
        property real shadowBlur: 20
        property real shadowOffset: 10
        width: side
        height: side
        DS.Shadow {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, square.shadowOpacity)
            blur: square.shadowBlur
            verticalOffset: square.shadowOffset
        }
        BoardView {
            objectName: "gameBoard"
            anchors.fill: parent
            model: root.game.model
            theme: root.theme
            pieceTheme: root.pieceTheme
            rotatedPieceColor: root.game.rotatedPieceColor
            arrows: root.game.hintFrom >= 0 ? [{ from: root.game.hintFrom, to: root.game.hintTo }] : []
        }
        DS.GameResultModal {
            anchors.fill: parent
            cardRoom: square.cardRoom
            open: root.game.isGameOver && root.game.showGameOverModal
            title: root.game.resultTitle
            reason: root.game.terminationText
            timeLabel: root.game.timeLabel
            statItems: root.game.statItems
            isReviewing: root.game.isReviewing
            reviewProgress: root.game.isReviewing ? root.screenModel.reviewProgress : -1
            ratingDelta: root.game.ratingDelta
            ratingLabel: Lang.translate("Reyting")
            storageNote: { Lang.revision; return GameHistory.unsavedNotice }
            onDismissed: root.game.dismissGameOverModal()
            onReviewRequested: root.game.openReview()
            onNewGameRequested: root.game.rematch()
            onRematchRequested: root.game.rematch()
        }
    }

    component Bar: PlayerBar {
        controller: root.game
        theme: root.theme
        pieceTheme: root.pieceTheme
    }

    Component {
        id: wideLayout
        Item {
            id: wide
            // The side panel narrows from 360 to 300 before the board column is narrower than 380,
            // which the players' names and clocks need; then the board gives way. Neither ever
            // covers the other.
            readonly property real panelWidth: Math.max(300, Math.min(360, width - 3 * 24 - 380))
            readonly property real offeredWidth: Math.max(0, width - 3 * 24 - panelWidth)
            readonly property real offeredHeight: height - 2 * 24
            // Two bars of 56 and two gaps of 10 around the board.
            readonly property real side: Math.max(0, Math.min(offeredWidth, offeredHeight - 132))

            Column {
                x: 24 + Math.max(0, (wide.offeredWidth - wide.side) / 2)
                y: 24 + Math.max(0, (wide.offeredHeight - height) / 2)
                width: wide.side
                spacing: 10
                Bar { objectName: "topBar"; width: parent.width; height: 56; side: 1 - root.bottomSide }
                // The result card may reach over the bars; drawn above them.
                BoardSquare { z: 1; side: wide.side; cardRoom: wide.side + 2 * (56 + 10) }
                Bar { objectName: "bottomBar"; width: parent.width; height: 56; side: root.bottomSide }
            }
            GameSidePanel {
                x: wide.width - 24 - width
                y: 24
                width: wide.panelWidth
                height: wide.offeredHeight
                game: root.game
                settings: root.themeSettings
            }
        }
    }

    Component {
        id: compactLayout
        Item {
            id: compactRoot

            Row {
                id: header
                objectName: "compactHeader"
                x: 16
                y: 4
                width: parent.width - 32
                height: 40 + 10
                spacing: 12
                DS.IconButton {
                    id: back
                    objectName: "back"
                    size: 40
                    iconName: "chevron.left"
                    Accessible.name: Lang.translate("Orqaga")
                    onClicked: root.game.requestExit()
                }
                Item {
                    width: header.width - 2 * 40 - 2 * header.spacing
                    height: 40
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.game.modeTitle + ", "
                        + (root.game.hasOpponent ? root.game.opponentSubtitle : Lang.translate("Bir taxtada ikki kishi"))
                    DS.AppLogo { anchors.centerIn: parent; size: 32 }
                }
                DS.IconButton {
                    objectName: "settings"
                    size: 40
                    iconName: "slider.horizontal.3"
                    Accessible.name: Lang.translate("Sozlamalar")
                    onClicked: root.game.showSettings = true
                }
            }

            Flickable {
                id: column
                objectName: "compactColumn"
                anchors.top: header.bottom
                anchors.bottom: actionBar.top
                width: parent.width
                contentWidth: width
                contentHeight: Math.max(height, bodyHeight + 12)
                interactive: bodyHeight + 12 > height + 1
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                // Until the player scrolls it, the column rests where the game's next step is seen
                // with the board: in a low column the board near the top with what follows it, else,
                // once the game is over, the column's end with the game's choices (and the coach's
                // closing words). While the result card is up, the board it covers is what is seen.
                property bool resting: true
                function toRest() {
                    if (stack.resultUp)
                        contentY = stack.y + board.y + stack.side + 6 <= height ? 0
                            : Math.max(0, Math.min(contentHeight - height, stack.y + board.y - 6))
                    else if (resting && low)
                        contentY = Math.max(0, Math.min(contentHeight - height, stack.y + board.y, nextBottom - height))
                    else if (resting && over)
                        contentY = Math.max(0, contentHeight - height)
                }
                onContentHeightChanged: toRest()
                onHeightChanged: toRest()
                onLowChanged: toRest()
                onNextBottomChanged: toRest()
                // Only the player's own scrolling lets go of the rest; the column settling into its
                // new bounds as the cards come and go does not.
                onDraggingChanged: if (dragging) resting = false
                onFlickStarted: resting = false
                readonly property bool over: root.game.isGameOver
                onOverChanged: {
                    resting = true
                    toRest()
                }

                readonly property bool coachGame: root.game.isCoachGame
                // Where the column is wide and low, the coach and the game-over card sit beside the
                // board, which then takes the column's height; otherwise below it. Whichever gives
                // the larger board, so that the board and the game's choices are seen together.
                readonly property real fullRoom: height - 12 - 2 * 56 - 2 * 10
                readonly property real besideRoom: fullRoom - 10 - strip.height
                readonly property real coachWidth: Math.max(300, Math.min(360, width - 12 - besideRoom - 8))
                // What the cards take below the board: the coach's header and first words, the
                // game-over card's sentence and choices on one line each.
                readonly property real cardsBelow: (coachGame ? 10 + 160 : 0) + (overCard.visible ? 10 + 130 : 0)
                readonly property bool cardsBeside: (coachGame || overCard.visible)
                    && Math.min(width - 12 - coachWidth - 8, besideRoom) > Math.max(200, Math.min(width - 8, besideRoom - cardsBelow))
                // Once the game is over its card goes above the coach, as in the wide side panel.
                readonly property real overHeight: overCard.visible ? overCard.height + 10 : 0

                // Too low for a playable board above the move strip and the cards: the cards come
                // right under the player's bar, the strip after them, and the column rests with the
                // board near its top, so that the board, the player's bar and the next step (the
                // game-over card, the coach's hint and words) are seen together. The opponent's
                // bar and the moves are a scroll away.
                readonly property bool low: !cardsBeside && (coachGame || overCard.visible)
                    && stack.room - (overCard.visible ? 10 + overCard.implicitHeight : 0) < 200
                // Above a low board, the room the keyboard keeps for the board's focus ring; the
                // next step may take it where nothing else is left.
                readonly property real ringRoom: 16
                readonly property real cardGap: low ? 6 : 10
                // What a low column shows of the board at rest, with bars of that height and below
                // them that much.
                function lowRoom(bar, below) {
                    return height - ringRoom - 10 - bar - cardGap - below
                }
                readonly property real coachNeed: coach.headerHeight + 1 + coach.leastMessagesHeight
                // Once the game is over, the coach's closing words join its choices where they fit.
                readonly property bool coachInSight: coachGame && (!overCard.visible
                    || lowRoom(56, overCard.implicitHeight + 10 + coachNeed) >= 200)
                readonly property real nextNeed: (overCard.visible ? overCard.implicitHeight + (coachInSight ? 10 : 0) : 0)
                    + (coachInSight ? coachNeed : 0)
                // The bars give up their spare height before the board goes under a playable side.
                readonly property real barHeight: low && lowRoom(56, nextNeed) < 200 ? 44 : 56
                // A low coach game's board keeps its side when the game ends.
                readonly property real runningSide: coachGame && stack.room < 200
                    ? Math.max(200, Math.min(width - 8, lowRoom(barHeight, coachNeed))) : stack.playSide
                readonly property real lowSide: Math.max(200, Math.min(width - 8, lowRoom(barHeight, nextNeed), runningSide))
                readonly property real afterBars: stack.y + stack.height + cardGap
                readonly property real nextBottom: coachInSight ? coach.y + coach.height : overCard.y + overCard.height
                readonly property real bodyHeight: cardsBeside ? Math.max(stack.height + 10 + strip.height, overHeight + coach.height)
                    : stack.height + cardGap + strip.height + overHeight + (coach.visible ? 10 + coach.height : 0)

                Column {
                    id: stack
                    y: Math.max(0, (column.height - 12 - column.bodyHeight) / 2)
                    width: column.width - (column.cardsBeside ? column.coachWidth + 12 : 0)
                    spacing: 10
                    readonly property bool resultUp: root.game.isGameOver && root.game.showGameOverModal
                    onResultUpChanged: Qt.callLater(column.toRest)
                    // Both bars and the move strip stay in sight with the board; in a coach game below
                    // it the coach's header with its first words too. What follows scrolls into view.
                    readonly property real below: column.coachGame && !column.cardsBeside
                        ? 2 * 10 + strip.height + coach.minimumHeight : 10 + strip.height
                    readonly property real room: column.fullRoom - below
                    readonly property real playSide: Math.max(200, Math.min(width - 8, room))
                    // The result card lies on the board: the board then takes what the column
                    // shows, so that the card need not shrink. Once it is closed, the game-over
                    // card takes its room from the board, down to a readable side; past that the
                    // column scrolls to its end.
                    readonly property real side: resultUp
                        ? Math.max(playSide, Math.min(width - 8, column.height - 12))
                        : column.low ? column.lowSide
                        : overCard.visible && !column.cardsBeside
                        ? Math.max(Math.min(playSide, 280), Math.min(width - 8, room - 10 - overCard.implicitHeight))
                        : playSide

                    // The bars take the column's width, so that a name does not shrink with the board.
                    Bar { objectName: "topBar"; x: 12; width: parent.width - 24; height: column.barHeight; side: 1 - root.bottomSide }
                    BoardSquare {
                        id: board
                        x: (stack.width - stack.side) / 2
                        side: stack.side
                        shadowOpacity: 0.16
                        shadowBlur: 14
                        shadowOffset: 6
                    }
                    Bar { objectName: "bottomBar"; x: 12; width: parent.width - 24; height: column.barHeight; side: root.bottomSide }
                }
                DS.CompactMoveStrip {
                    id: strip
                    x: 12
                    y: !column.low ? column.afterBars : (coach.visible ? coach.y + coach.height : overCard.y + overCard.height) + 10
                    width: stack.width - 24
                    board: root.game.model
                }
                // The result card says the same while it is up.
                GameOverCard {
                    id: overCard
                    visible: root.game.isGameOver && !stack.resultUp
                    x: column.cardsBeside ? stack.width : 12
                    y: column.cardsBeside ? stack.y : column.afterBars + (column.low ? 0 : strip.height + 10)
                    width: column.cardsBeside ? column.coachWidth : column.width - 24
                    game: root.game
                }
                CoachPanel {
                    id: coach
                    visible: column.coachGame
                    x: column.cardsBeside ? stack.width : 12
                    y: column.overHeight + (column.cardsBeside ? stack.y : column.afterBars + (column.low ? 0 : strip.height + 10))
                    width: column.cardsBeside ? column.coachWidth : column.width - 24
                    game: root.game
                    // Beside the board the messages take the board column's height; under a low
                    // board, what is left in sight; below it, what the board leaves, between the
                    // first message and their usual height.
                    messagesHeight: column.cardsBeside
                        ? Math.max(minimumMessagesHeight, stack.height + 10 + strip.height - column.overHeight - headerHeight - 1)
                        : column.low && column.coachInSight
                        ? Math.max(leastMessagesHeight, Math.min(170, column.lowRoom(column.barHeight, column.overHeight + headerHeight + 1)
                                                                         - stack.side))
                        : Math.max(minimumMessagesHeight, Math.min(170, column.height - 12 - 2 * 56 - stack.side
                                   - 4 * 10 - strip.height - (overCard.visible ? overCard.height + 10 : 0) - headerHeight - 1))
                }
            }

            GameActionBar {
                id: actionBar
                anchors.bottom: parent.bottom
                width: parent.width
                height: implicitHeight
                game: root.game
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.game !== null
        sourceComponent: Item {
            DS.ConfirmSheet {
                objectName: "confirmResign"
                anchors.fill: parent
                open: root.game !== null && root.game.confirmResign
                title: Lang.translate("Taslim bo'lasizmi?")
                message: Lang.translate("O'yin mag'lubiyat bilan tugaydi.")
                confirmText: Lang.translate("Taslim bo'lish")
                onConfirmed: root.game.resign()
                onCancelled: root.game.confirmResign = false
            }
            DS.ConfirmSheet {
                objectName: "confirmExit"
                anchors.fill: parent
                open: root.game !== null && root.game.confirmExit
                title: Lang.translate("O'yindan chiqasizmi?")
                // An unfinished local game is left unsaved, as the wide layout's exit does.
                message: Lang.translate("Tugallanmagan o'yin saqlanmaydi.")
                confirmText: Lang.translate("O'yindan chiqish")
                onConfirmed: root.game.leave()
                onCancelled: root.game.confirmExit = false
            }
            GameSettingsSheet {
                anchors.fill: parent
                game: root.game
                settings: root.themeSettings
                open: root.game !== null && root.game.showSettings
            }
            DS.VersusIntro {
                anchors.fill: parent
                game: root.game
                active: root.game !== null && root.game.showsVersusOverlay
                theme: root.theme
                pieceTheme: root.pieceTheme
            }
        }
    }
}
