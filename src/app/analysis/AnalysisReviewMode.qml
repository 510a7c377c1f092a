import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The review mode: the board column with the players and the step controls beside the import
// panel (below it when narrower than 860).
Flickable {
    id: root

    required property AnalysisScreenController screen
    property bool compact: false

    readonly property AnalysisBoardController board: screen.reviewBoard
    readonly property bool sideBySide: width >= 860
    readonly property real inset: compact ? 12 : 20
    readonly property real boardWidth: sideBySide ? Math.min(500, (width - 2 * inset - 24) * 0.55)
                                                  : Math.min(width - 2 * inset, 500)

    objectName: "analysisReviewMode"
    contentWidth: width
    contentHeight: layout.height + 2 * inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Grid {
        id: layout
        x: (root.width - width) / 2
        y: root.inset
        width: root.sideBySide ? root.width - 2 * root.inset : root.boardWidth
        columns: root.sideBySide ? 2 : 1
        columnSpacing: 24
        rowSpacing: 20
        horizontalItemAlignment: root.sideBySide ? Grid.AlignLeft : Grid.AlignHCenter

        Column {
            id: boardColumn
            width: root.boardWidth
            spacing: 10

            AnalysisPlayerRow {
                objectName: "blackPlayerRow"
                width: parent.width
                name: root.board.blackName
                rating: root.board.hasBlackRating ? root.board.blackRating : -1
            }
            BoardView {
                objectName: "reviewBoardView"
                width: parent.width
                height: width
                model: root.board.board
                theme: BoardThemes.storedBoard
                pieceTheme: BoardThemes.storedPieceSet
            }
            AnalysisPlayerRow {
                objectName: "whitePlayerRow"
                width: parent.width
                name: root.board.whiteName
                rating: root.board.hasWhiteRating ? root.board.whiteRating : -1
                result: root.board.resultText
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                AnalysisStepButton {
                    objectName: "stepStart"; chevrons: 2; back: true
                    enabled: root.board.canGoBack
                    Accessible.name: Lang.translate("Boshiga")
                    onClicked: root.board.goToStart()
                }
                AnalysisStepButton {
                    objectName: "stepBack"; back: true
                    enabled: root.board.canGoBack
                    Accessible.name: Lang.translate("Oldingi yurish")
                    onClicked: root.board.stepBack()
                }
                Text {
                    objectName: "plyLabel"
                    width: Math.min(implicitWidth, boardColumn.width - 5 * 46)
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.board.plyLabel
                    textFormat: Text.PlainText
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    elide: Text.ElideRight
                }
                AnalysisStepButton {
                    objectName: "stepForward"
                    enabled: root.board.canGoForward
                    Accessible.name: Lang.translate("Keyingi yurish")
                    onClicked: root.board.stepForward()
                }
                AnalysisStepButton {
                    objectName: "stepEnd"; chevrons: 2
                    enabled: root.board.canGoForward
                    Accessible.name: Lang.translate("Oxiriga")
                    onClicked: root.board.goToEnd()
                }
                DS.SecondaryButton {
                    objectName: "flipReviewBoard"
                    width: implicitWidth
                    implicitWidth: 110
                    height: 40
                    text: Lang.translate("Aylantirish")
                    onClicked: root.board.flip()
                }
            }
        }

        AnalysisImportPanel {
            width: root.sideBySide ? layout.width - boardColumn.width - layout.columnSpacing : Math.min(layout.width, 500)
            panel: root.screen.importPanel
        }
    }
}
