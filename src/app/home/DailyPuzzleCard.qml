import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// Today's first unsolved puzzle on a small board that cannot be moved, and the button that opens it.
DS.Card {
    id: root

    required property HomeScreenModel model
    readonly property HomeController home: model.controller

    objectName: "dailyPuzzleCard"
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: root.width - 2 * root.padding
        spacing: 14
        DS.CardHeader {
            width: parent.width
            title: Lang.translate("Kunlik masala")
            subtitle: root.home.dailyPuzzleSubtitle
        }
        BoardView {
            objectName: "dailyPuzzleBoard"
            width: Math.min(parent.width, 360)
            height: width
            anchors.horizontalCenter: parent.horizontalCenter
            model: root.model.puzzleBoard
            theme: BoardThemes.storedBoard
            pieceTheme: BoardThemes.storedPieceSet
            showsCoordinates: false
            enabled: false
        }
        Text {
            objectName: "dailyPuzzleCaption"
            visible: text.length > 0
            width: parent.width
            text: root.home.dailyPuzzleCaption
            font: DS.Font.caption
            color: DS.Palette.textSecondary
            wrapMode: Text.Wrap
        }
        DS.PrimaryButton {
            objectName: "solveDailyPuzzle"
            width: parent.width
            text: Lang.translate("Yechish")
            enabled: root.model.hasDailyPuzzle
            onClicked: root.home.openDailyPuzzle()
        }
    }
}
