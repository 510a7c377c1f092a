import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The game's own settings, in the compact sheet and under the wide panel's settings tab: board
// and pieces, legal-move dots, move sounds and turning the board. Each choice is stored at once
// and is where later games start from.
Column {
    id: root

    required property QtObject game
    // Shared with the screen, whose board follows what is picked here.
    required property QtObject settings
    readonly property var board: BoardThemes.board(settings.boardTheme)

    spacing: 14

    component SectionTitle: Text {
        font: DS.Font.make(false, 600, 12)
        color: DS.Palette.textSecondary
    }
    component Divider: Rectangle { width: root.width; height: 1; color: DS.Palette.hairline }

    SectionTitle { text: Lang.translate("Taxta mavzusi") }
    DS.BoardThemeGrid {
        objectName: "gameBoardThemes"
        width: parent.width
        minimum: 64
        selectedId: root.settings.boardTheme
        onPicked: id => root.settings.boardTheme = id
    }
    Divider {}

    SectionTitle { text: Lang.translate("Figuralar mavzusi") }
    Flow {
        id: pieceSets
        // More sets than one row holds: they wrap rather than shrink to nothing.
        readonly property real tile: 46
        width: root.width
        spacing: 12
        Repeater {
            model: root.settings.pieceSetIds
            DS.PressScaleButton {
                id: tile
                required property string modelData
                readonly property bool chosen: root.settings.pieceTheme === modelData
                objectName: "gamePieceSet-" + modelData
                // As wide as its name at the least size, so that a long name is never cut.
                width: Math.max(pieceSets.tile, nameFloor.advanceWidth + 2)
                height: column.implicitHeight
                Accessible.name: root.settings.pieceSetName(modelData)
                onClicked: root.settings.pieceTheme = modelData
                contentItem: Item {
                    Column {
                        id: column
                        width: tile.width
                        spacing: 4
                        Rectangle {
                            x: (column.width - width) / 2
                            width: pieceSets.tile
                            height: pieceSets.tile
                            radius: 8
                            color: root.board.lightSquare
                            border.width: 2
                            border.color: tile.chosen ? DS.Palette.accent : "transparent"
                            PieceView {
                                anchors.fill: parent
                                anchors.margins: 4
                                pieceColor: 0
                                pieceKind: 1
                                theme: root.board
                                pieceTheme: tile.modelData
                            }
                        }
                        // One line: a long name shrinks a little, and the tile widens for the rest.
                        TextMetrics { id: nameFloor; font: DS.Font.make(false, 700, 9); text: tile.Accessible.name }
                        Text {
                            objectName: "pieceSetName"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: tile.Accessible.name
                            textFormat: Text.PlainText
                            font: DS.Font.make(false, tile.chosen ? 700 : 500, 10)
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 9
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            color: DS.Palette.textPrimary
                        }
                    }
                }
            }
        }
    }
    Divider {}

    DS.Toggle {
        objectName: "legalMovesToggle"
        width: parent.width
        text: Lang.translate("Mumkin yurishlar")
        checked: root.game.model.showsLegalMoves
        onToggled: {
            root.game.model.showsLegalMoves = checked
            root.settings.showsLegalMoves = checked
        }
    }
    DS.Toggle {
        objectName: "soundToggle"
        width: parent.width
        text: Lang.translate("Yurish ovozlari")
        checked: root.game.soundOn
        onToggled: root.game.soundOn = checked
    }
    DS.SecondaryButton {
        objectName: "settingsFlip"
        width: parent.width
        text: Lang.translate("Taxtani aylantirish")
        iconName: "arrow.up.arrow.down"
        onClicked: root.game.model.flip()
    }
    Text {
        width: parent.width
        wrapMode: Text.Wrap
        text: root.settings.pieceSetCredit(root.settings.pieceTheme)
        textFormat: Text.PlainText
        font: DS.Font.make(false, 400, 10)
        color: DS.Palette.textSecondary
    }
}
