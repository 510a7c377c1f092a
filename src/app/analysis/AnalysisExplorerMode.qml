import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The opening explorer: its board with the line controls beside the opening reached, a search of
// the book and the book's next moves (below the board when narrower than 860).
Flickable {
    id: root

    required property OpeningExplorerController explorer
    property bool compact: false

    readonly property bool sideBySide: width >= 860
    readonly property real inset: compact ? 12 : 20
    readonly property real boardWidth: sideBySide ? Math.min(500, (width - 2 * inset - 24) * 0.55)
                                                  : Math.min(width - 2 * inset, 500)

    objectName: "analysisExplorerMode"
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
            width: root.boardWidth
            spacing: 12
            BoardView {
                objectName: "explorerBoardView"
                width: parent.width
                height: width
                model: root.explorer.board
                theme: BoardThemes.storedBoard
                pieceTheme: BoardThemes.storedPieceSet
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                DS.SecondaryButton {
                    objectName: "explorerFlip"
                    width: 120
                    text: Lang.translate("Aylantirish")
                    onClicked: root.explorer.flip()
                }
                DS.SecondaryButton {
                    objectName: "explorerUndo"
                    width: 120
                    enabled: root.explorer.hasLine
                    opacity: enabled ? 1 : 0.5
                    text: Lang.translate("Orqaga")
                    onClicked: root.explorer.undo()
                }
                DS.SecondaryButton {
                    objectName: "explorerReset"
                    width: 120
                    enabled: root.explorer.hasLine
                    opacity: enabled ? 1 : 0.5
                    text: Lang.translate("Boshiga")
                    onClicked: root.explorer.reset()
                }
            }
            DS.PrimaryButton {
                objectName: "analyzeLine"
                visible: root.explorer.hasLine
                width: parent.width
                text: Lang.translate("Tahlil qilish")
                onClicked: root.explorer.analyzeLine()
            }
        }

        Column {
            width: root.sideBySide ? layout.width - root.boardWidth - layout.columnSpacing : Math.min(layout.width, 500)
            spacing: 14

            DS.Card {
                objectName: "currentOpeningCard"
                width: parent.width
                padding: 14
                Column {
                    width: parent.width
                    spacing: 8
                    Row {
                        width: parent.width
                        spacing: 10
                        Rectangle {
                            visible: root.explorer.hasOpening
                            width: eco.implicitWidth + 16
                            height: eco.implicitHeight + 8
                            radius: 6
                            color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.18)
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                id: eco
                                anchors.centerIn: parent
                                text: root.explorer.openingEco
                                textFormat: Text.PlainText
                                font: DS.Font.badge
                                color: DS.Palette.accent
                            }
                        }
                        Text {
                            objectName: "openingName"
                            width: parent.width - (root.explorer.hasOpening ? eco.implicitWidth + 26 : 0)
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.explorer.hasOpening ? root.explorer.openingName : Lang.translate("Boshlang'ich pozitsiya")
                            textFormat: Text.PlainText
                            font: DS.Font.headline
                            color: DS.Palette.textPrimary
                            wrapMode: Text.Wrap
                        }
                    }
                    Text {
                        objectName: "explorerLine"
                        width: parent.width
                        text: root.explorer.hasLine ? root.explorer.numberedLine : root.explorer.invitationText
                        textFormat: Text.PlainText
                        font: root.explorer.hasLine ? DS.Font.body : DS.Font.caption
                        color: DS.Palette.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 44
                radius: DS.Radius.medium
                color: DS.Palette.surface
                border.width: 1
                border.color: DS.Palette.hairline
                TextField {
                    id: search
                    objectName: "openingSearch"
                    anchors { left: parent.left; right: clearSearch.left; verticalCenter: parent.verticalCenter; leftMargin: 6 }
                    text: root.explorer.searchQuery
                    placeholderText: Lang.translate("Debyutni qidirish (masalan: Najdorf, B90, London, Fransuz)…")
                    placeholderTextColor: DS.Palette.textSecondary
                    color: DS.Palette.textPrimary
                    font: DS.Font.body
                    background: null
                    onTextEdited: root.explorer.searchQuery = text
                }
                DS.IconButton {
                    id: clearSearch
                    objectName: "clearSearch"
                    visible: root.explorer.showsSearchResults
                    width: visible ? 32 : 0
                    size: 32
                    iconName: "xmark"
                    anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                    Accessible.name: Lang.translate("Tozalash")
                    onClicked: root.explorer.clearSearch()
                }
            }

            DS.Card {
                width: parent.width
                padding: 0
                Column {
                    width: parent.width

                    Rectangle {
                        width: parent.width
                        height: 38
                        color: Qt.rgba(DS.Palette.surfaceSecondary.r, DS.Palette.surfaceSecondary.g, DS.Palette.surfaceSecondary.b, 0.6)
                        Text {
                            objectName: "listHeader"
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.explorer.showsSearchResults
                                  ? Lang.translate("Qidirish natijalari ({0})", [root.explorer.searchResultCount])
                                  : Lang.translate("Keyingi debyut yurishlari")
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                        Text {
                            visible: !root.explorer.showsSearchResults
                            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                            text: Lang.translate("ECO debyutlar bazasi")
                            font: DS.Font.caption
                            color: DS.Palette.accent
                        }
                    }

                    Repeater {
                        model: root.explorer.showsSearchResults ? null : root.explorer.bookMoves
                        delegate: AnalysisListRow {
                            required property int index
                            required property string san
                            required property string label
                            required property string openingName
                            required property bool hasOpening
                            required property int count
                            objectName: "bookMove-" + san
                            width: parent.width
                            badge: label
                            title: hasOpening ? openingName : Lang.translate("Debyut davomi")
                            dimTitle: !hasOpening
                            trailing: Lang.translate("{0} ta", [count])
                            onClicked: root.explorer.playBookMove(san)
                        }
                    }
                    Repeater {
                        model: root.explorer.showsSearchResults ? root.explorer.searchResults : null
                        delegate: AnalysisListRow {
                            required property int index
                            required property string eco
                            required property string name
                            required property string moves
                            objectName: "searchResult-" + index
                            width: parent.width
                            badge: eco
                            title: name
                            subtitle: moves
                            onClicked: root.explorer.chooseOpening(index)
                        }
                    }

                    Column {
                        objectName: "outOfBook"
                        visible: !root.explorer.showsSearchResults && root.explorer.isBookReady && root.explorer.isOutOfBook
                        width: parent.width
                        topPadding: 28
                        bottomPadding: 28
                        spacing: 8
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Lang.translate("Debyut nazariyasi tugagan")
                            font: DS.Font.bodyEmphasis
                            color: DS.Palette.textPrimary
                        }
                        Text {
                            width: parent.width - 56
                            anchors.horizontalCenter: parent.horizontalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: Lang.translate("Ushbu pozitsiyadan so'ng mustaqil o'yin davom etadi.")
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                            wrapMode: Text.Wrap
                        }
                    }
                    Text {
                        objectName: "noSearchResults"
                        visible: root.explorer.showsSearchResults && root.explorer.searchResultCount === 0
                        width: parent.width
                        padding: 20
                        text: Lang.translate("Bunday nomli debyut topilmadi.")
                        font: DS.Font.caption
                        color: DS.Palette.textSecondary
                        wrapMode: Text.Wrap
                    }
                    DS.ChessLoader {
                        visible: !root.explorer.isBookReady
                        size: 24
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                }
            }
        }
    }
}
