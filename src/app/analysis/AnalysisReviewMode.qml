import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The review mode: the board column with the players and the step controls beside the import
// panel (below it where both do not fit).
Flickable {
    id: root

    required property AnalysisScreenController screen
    property bool compact: false

    readonly property AnalysisBoardController board: screen.reviewBoard
    // Side by side in the wide layout, where the board column (340 at least, for the step controls)
    // and a 300-wide panel both fit; the compact layout stacks them, as every compact screen does.
    readonly property bool sideBySide: !compact && width - 2 * inset >= 340 + 20 + 300
    readonly property real inset: compact ? 12 : 20
    // The board leaves the height for the players and the steps under it: beside the panel, and
    // above it too, so a short window shows the board whole before the panel scrolls in.
    readonly property real heightForBoard: height - 2 * inset - blackRow.height - whiteRow.height - controls.height
                                           - 3 * boardColumn.spacing
    readonly property real boardWidth: sideBySide ? Math.max(240, Math.min(width * 0.52, heightForBoard, width - 2 * inset - 20 - 300))
                                                  : Math.min(width - 2 * inset, 500, Math.max(240, heightForBoard))

    objectName: "analysisReviewMode"
    contentWidth: width
    contentHeight: layout.height + 2 * inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: DS.ScrollBar {}

    Grid {
        id: layout
        x: (root.width - width) / 2
        y: root.inset
        width: root.width - 2 * root.inset
        columns: root.sideBySide ? 2 : 1
        columnSpacing: 20
        rowSpacing: 20
        horizontalItemAlignment: root.sideBySide ? Grid.AlignLeft : Grid.AlignHCenter

        Column {
            id: boardColumn
            // Never narrower than the step controls need to name the move between them; a board
            // smaller than that is centred.
            width: Math.min(layout.width, Math.max(root.boardWidth, 340))
            spacing: 10

            AnalysisPlayerRow {
                id: blackRow
                objectName: "blackPlayerRow"
                width: parent.width
                player: root.board.blackPlayer
                hasRating: root.board.hasBlackRating
            }
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.boardWidth
                height: width
                DS.Shadow {
                    anchors.fill: parent
                    cornerRadius: 12
                    color: Qt.rgba(0, 0, 0, 0.18)
                    blur: 14
                    verticalOffset: 6
                }
                BoardView {
                    objectName: "reviewBoardView"
                    anchors.fill: parent
                    model: root.board.board
                    theme: BoardThemes.storedBoard
                    pieceTheme: BoardThemes.storedPieceSet
                }
            }
            AnalysisPlayerRow {
                id: whiteRow
                objectName: "whitePlayerRow"
                width: parent.width
                player: root.board.whitePlayer
                hasRating: root.board.hasWhiteRating
                result: root.board.resultText
            }
            // The steps around the ply label, which takes the free width; then the flip.
            Row {
                id: controls
                width: parent.width
                spacing: 6
                AnalysisStepButton {
                    objectName: "stepStart"; iconName: "backward.end.fill"
                    enabled: root.board.canGoBack
                    Accessible.name: Lang.translate("Boshiga")
                    onClicked: root.board.goToStart()
                }
                AnalysisStepButton {
                    objectName: "stepBack"; iconName: "chevron.left"
                    enabled: root.board.canGoBack
                    Accessible.name: Lang.translate("Oldingi yurish")
                    onClicked: root.board.stepBack()
                }
                Rectangle {
                    width: controls.width - 5 * 40 - 5 * controls.spacing
                    height: Math.max(40, plyLabel.implicitHeight + 8)
                    radius: 10
                    color: Qt.rgba(DS.Palette.surfaceSecondary.r, DS.Palette.surfaceSecondary.g, DS.Palette.surfaceSecondary.b, 0.7)
                    Text {
                        id: plyLabel
                        objectName: "plyLabel"
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: root.board.plyLabel
                        textFormat: Text.PlainText
                        font: DS.Font.make(true, 600, 12.5)
                        color: DS.Palette.textPrimary
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
                AnalysisStepButton {
                    objectName: "stepForward"; iconName: "chevron.right"
                    enabled: root.board.canGoForward
                    Accessible.name: Lang.translate("Keyingi yurish")
                    onClicked: root.board.stepForward()
                }
                AnalysisStepButton {
                    objectName: "stepEnd"; iconName: "forward.end.fill"
                    enabled: root.board.canGoForward
                    Accessible.name: Lang.translate("Oxiriga")
                    onClicked: root.board.goToEnd()
                }
                AnalysisStepButton {
                    objectName: "flipReviewBoard"; iconName: "arrow.triangle.2.circlepath"
                    Accessible.name: Lang.translate("Aylantirish")
                    onClicked: root.board.flip()
                }
            }
        }

        // Beside the board it takes the rest of the width and the full height; below it, the full
        // width of the column.
        AnalysisImportPanel {
            width: root.sideBySide ? layout.width - boardColumn.width - layout.columnSpacing : layout.width
            fillHeight: root.sideBySide ? root.height - 2 * root.inset : 0
            panel: root.screen.importPanel
        }
    }
}
