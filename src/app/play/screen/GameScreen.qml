import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// One local game: the board column with the player bars and the action bar, the side panel with
// the moves and the coach beside it (under it when compact), and the game's sheets and modals.
Item {
    id: root

    required property AppShell shell
    property bool compact: width < 720
    readonly property bool wide: !compact && width >= 900

    readonly property GameScreenModel screenModel: GameScreenModel {
        setup: root.shell.activeGame || ({})
        onExitRequested: root.shell.exitGame()
        onRematchRequested: setup => root.shell.startGame(setup)
        onReviewRequested: request => root.shell.openReview(request)
    }
    readonly property QtObject game: screenModel.controller
    readonly property var theme: BoardThemes.storedBoard
    readonly property string pieceTheme: BoardThemes.storedPieceSet
    readonly property int bottomSide: game ? game.model.orientation : 0

    objectName: "gameScreen"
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
        sourceComponent: gameContent
    }

    Component {
        id: gameContent
        Item {

            Flickable {
                id: page
                anchors.fill: parent
                contentWidth: width
                contentHeight: layout.implicitHeight + 2 * margin
                boundsBehavior: Flickable.StopAtBounds
                interactive: root.compact && contentHeight > height
                clip: true
                readonly property real margin: root.compact ? 12 : 24

                Grid {
                    id: layout
                    x: page.margin
                    y: page.margin
                    columns: root.wide ? 2 : 1
                    columnSpacing: 24
                    rowSpacing: 16
                    visible: root.game !== null

                    readonly property real sideWidth: root.wide ? 340 : boardColumn.width
                    readonly property real boardSize: {
                        const across = root.width - 2 * page.margin - (root.wide ? sideWidth + columnSpacing : 0)
                        const down = root.compact ? across : root.height - 2 * page.margin - 2 * 52 - 56 - 3 * 10
                        return Math.max(200, Math.min(across, down, 760))
                    }

                    Column {
                        id: boardColumn
                        width: layout.boardSize
                        spacing: 10

                        PlayerBar {
                            objectName: "topBar"
                            width: parent.width
                            controller: root.game
                            side: 1 - root.bottomSide
                            theme: root.theme
                            pieceTheme: root.pieceTheme
                        }
                        BoardView {
                            id: board
                            objectName: "gameBoard"
                            width: parent.width
                            height: width
                            model: root.game.model
                            theme: root.theme
                            pieceTheme: root.pieceTheme
                            rotatedPieceColor: root.game.rotatedPieceColor
                            arrows: root.game.hintFrom >= 0 ? [{ from: root.game.hintFrom, to: root.game.hintTo }] : []
                            // The result covers the board it ends, not the panel beside it.
                            GameResultModal {
                                anchors.fill: parent
                                game: root.game
                                open: root.game !== null && root.game.showGameOverModal
                            }
                        }
                        PlayerBar {
                            objectName: "bottomBar"
                            width: parent.width
                            controller: root.game
                            side: root.bottomSide
                            theme: root.theme
                            pieceTheme: root.pieceTheme
                        }
                        GameActionBar {
                            width: parent.width
                            game: root.game
                        }
                    }

                    Column {
                        id: sidePanel
                        objectName: "sidePanel"
                        width: layout.sideWidth
                        spacing: 12

                        DS.Card {
                            width: parent.width
                            Column {
                                width: parent.width
                                spacing: 4
                                Text {
                                    text: root.game.modeTitle
                                    textFormat: Text.PlainText
                                    font: DS.Font.title
                                    color: DS.Palette.textPrimary
                                }
                                Text {
                                    visible: text.length > 0
                                    width: parent.width
                                    wrapMode: Text.Wrap
                                    text: root.game.isGameOver ? root.game.resultTitle : root.game.botStatusText
                                    textFormat: Text.PlainText
                                    font: DS.Font.caption
                                    color: DS.Palette.textSecondary
                                }
                            }
                        }
                        CoachPanel {
                            visible: root.game.isCoachGame
                            width: parent.width
                            game: root.game
                        }
                        DS.Card {
                            width: parent.width
                            height: root.wide ? Math.max(200, layout.boardSize - y + 2 * 52 + 20) : 260
                            Item {
                                width: parent.width
                                height: parent.height
                                Text {
                                    visible: root.game.moveCount === 0
                                    anchors.centerIn: parent
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    text: root.game.emptyMovesText
                                    textFormat: Text.PlainText
                                    font: DS.Font.body
                                    color: DS.Palette.textSecondary
                                }
                                MoveListView {
                                    objectName: "moveList"
                                    anchors.fill: parent
                                    board: root.game.model
                                }
                            }
                        }
                        DS.SecondaryButton {
                            objectName: "showResult"
                            visible: root.game.isGameOver && !root.game.showGameOverModal
                            width: parent.width
                            text: Lang.translate("Natija oynasini ko'rsatish")
                            onClicked: root.game.showResultModal()
                        }
                    }
                }
            }

            ConfirmSheet {
                objectName: "confirmResign"
                anchors.fill: parent
                open: root.game !== null && root.game.confirmResign
                title: Lang.translate("Taslim bo'lasizmi?")
                message: Lang.translate("O'yin mag'lubiyat bilan tugaydi.")
                confirmText: Lang.translate("Taslim bo'lish")
                onConfirmed: root.game.resign()
                onCancelled: root.game.confirmResign = false
            }
            ConfirmSheet {
                objectName: "confirmExit"
                anchors.fill: parent
                open: root.game !== null && root.game.confirmExit
                title: Lang.translate("O'yindan chiqasizmi?")
                message: Lang.translate("O'yin davom etayapti. Chiqsangiz, taslim bo'lgan hisoblanasiz.")
                confirmText: Lang.translate("Taslim bo'lib chiqish")
                onConfirmed: { root.game.resign(); root.game.leave() }
                onCancelled: root.game.confirmExit = false
            }
            GameSettingsSheet {
                anchors.fill: parent
                game: root.game
                open: root.game !== null && root.game.showSettings
            }
            VersusIntro {
                anchors.fill: parent
                game: root.game
                active: root.game !== null && root.game.showsVersusOverlay
                theme: root.theme
            }
        }
    }
}
