import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// Solving one puzzle: the board column, the hint, solution and next buttons, the rating and its
// change, the day's goal and the puzzles' credit.
Item {
    id: root

    required property PuzzleTrainerController trainer
    property bool compact: false
    readonly property PuzzleSession session: trainer.session
    readonly property real inset: compact ? 16 : 28

    objectName: "puzzleSolving"
    Component.onCompleted: trainer.solvingViewAppeared()
    Component.onDestruction: trainer.solvingViewDisappeared()

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: layout.height + 2 * root.inset
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Grid {
            id: layout
            x: root.inset
            y: root.compact ? root.inset / 2 : 0
            columns: root.compact ? 1 : 2
            columnSpacing: 28
            rowSpacing: 16
            readonly property real sideWidth: root.compact ? root.width - 2 * root.inset : 320
            readonly property real boardWidth: root.compact ? sideWidth : root.width - 2 * root.inset - sideWidth - columnSpacing

            PuzzleBoardColumn {
                width: layout.boardWidth
                // Compact: the board takes the column's width (up to 560) under its status line.
                height: root.compact ? Math.min(width, 560) + 76 : Math.max(316, root.height - root.inset - layout.y - 140)
                session: root.session
            }

            Column {
                width: layout.sideWidth
                spacing: 14

                Row {
                    width: parent.width
                    spacing: 10
                    DS.SecondaryButton {
                        objectName: "backToPath"
                        width: 120
                        text: Lang.translate("Yo'l")
                        onClicked: root.trainer.backToPath()
                    }
                    DS.StatPill {
                        anchors.verticalCenter: parent.verticalCenter
                        systemImage: "chart.xyaxis.line"
                        text: root.trainer.ratingText
                    }
                    DS.StatPill {
                        objectName: "ratingChange"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.trainer.hasLastChange
                        text: root.trainer.lastChangeText
                        tint: root.trainer.lastChangeIsLoss ? DS.Palette.danger : DS.Palette.success
                    }
                }

                DS.Card {
                    width: parent.width
                    height: info.implicitHeight + 2 * padding
                    Column {
                        id: info
                        width: parent.width
                        spacing: 6
                        Text {
                            objectName: "puzzleTitle"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: root.session.puzzleTitle
                            textFormat: Text.PlainText
                            font: DS.Font.headline
                            color: DS.Palette.textPrimary
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: root.session.movesToFindText
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                        Text {
                            objectName: "solutionText"
                            visible: text.length > 0
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: root.session.solutionText
                            textFormat: Text.PlainText
                            font: DS.Font.bodyEmphasis
                            color: DS.Palette.gold
                        }
                    }
                }

                DS.PrimaryButton {
                    objectName: "nextPuzzle"
                    visible: root.session.isFinished
                    width: parent.width
                    large: true
                    text: Lang.translate("Keyingi masala")
                    onClicked: root.trainer.loadNextPuzzle()
                }
                DS.SecondaryButton {
                    objectName: "hintButton"
                    visible: !root.session.isFinished
                    enabled: root.session.actionsEnabled && root.session.canHint
                    width: parent.width
                    text: root.session.hintTitle
                    onClicked: root.session.hint()
                }
                DS.SecondaryButton {
                    objectName: "revealButton"
                    visible: !root.session.isFinished
                    enabled: root.session.actionsEnabled
                    width: parent.width
                    text: Lang.translate("Yechimni ko'rsatish")
                    onClicked: root.session.revealSolution()
                }

                DS.Card {
                    width: parent.width
                    height: goal.implicitHeight + 2 * padding
                    Column {
                        id: goal
                        width: parent.width
                        spacing: 8
                        Text {
                            objectName: "dailyGoal"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: root.trainer.dailyGoalText
                            font: DS.Font.bodyEmphasis
                            color: root.trainer.dailyGoalMet ? DS.Palette.success : DS.Palette.textPrimary
                        }
                        DS.ProgressBar {
                            width: parent.width
                            value: root.trainer.dailyProgress
                            tint: DS.Palette.success
                        }
                    }
                }

                Text {
                    objectName: "puzzleCredit"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.trainer.creditText
                    textFormat: Text.PlainText
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
            }
        }
    }
}
