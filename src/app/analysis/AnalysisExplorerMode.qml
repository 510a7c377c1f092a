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
    // Above the opening's card too the board keeps to the window's height, with its controls and
    // the analyze button (room kept before the first move, so the board does not jump) under it.
    readonly property real underBoard: explorerControls.height + analyzeButton.height + 2 * 12
    readonly property real boardWidth: sideBySide ? Math.max(240, Math.min(width * 0.55, height - 2 * inset - underBoard))
                                                  : Math.min(width - 2 * inset, 500, Math.max(200, height - 2 * inset - underBoard))

    // The board's three controls share the row alike, each a symbol and a small title; where a
    // title would not fit even at its least size, all three show the symbol alone (the title is
    // still the button's name).
    component ExplorerButton: DS.SecondaryButton {
        id: button
        width: parent ? parent.buttonWidth : 0
        opacity: enabled ? 1 : 0.5
        leftPadding: 6
        rightPadding: 6
        readonly property bool titleFits: leastTitle.advanceWidth + 21 <= width - leftPadding - rightPadding
        TextMetrics { id: leastTitle; text: button.text; font: DS.Font.make(false, 600, 10) }
        contentItem: DS.ButtonLabel {
            text: button.parent && button.parent.titled ? button.text : ""
            iconName: button.iconName
            availableWidth: button.availableWidth
            color: DS.Palette.textPrimary
            font: DS.Font.make(false, 600, 12)
        }
    }

    objectName: "analysisExplorerMode"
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
            // Stacked, never narrower than the board's controls need to show their titles; a
            // board smaller than that is centred.
            width: root.sideBySide ? root.boardWidth : Math.min(layout.width, Math.max(root.boardWidth, 360))
            spacing: 12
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
                    objectName: "explorerBoardView"
                    anchors.fill: parent
                    model: root.explorer.board
                    theme: BoardThemes.storedBoard
                    pieceTheme: BoardThemes.storedPieceSet
                }
            }
            Row {
                id: explorerControls
                width: parent.width
                spacing: 8
                readonly property real buttonWidth: (width - 2 * spacing) / 3
                readonly property bool titled: explorerFlip.titleFits && explorerUndo.titleFits && explorerReset.titleFits
                ExplorerButton {
                    id: explorerFlip
                    objectName: "explorerFlip"
                    iconName: "arrow.triangle.2.circlepath"
                    text: Lang.translate("Aylantirish")
                    onClicked: root.explorer.flip()
                }
                ExplorerButton {
                    id: explorerUndo
                    objectName: "explorerUndo"
                    iconName: "arrow.uturn.backward"
                    enabled: root.explorer.hasLine
                    text: Lang.translate("Orqaga")
                    onClicked: root.explorer.undo()
                }
                ExplorerButton {
                    id: explorerReset
                    objectName: "explorerReset"
                    iconName: "arrow.counterclockwise"
                    enabled: root.explorer.hasLine
                    text: Lang.translate("Boshiga")
                    onClicked: root.explorer.reset()
                }
            }
            DS.PrimaryButton {
                id: analyzeButton
                objectName: "analyzeLine"
                visible: root.explorer.hasLine
                width: parent.width
                iconName: "sparkles"
                text: Lang.translate("Tahlil qilish")
                onClicked: root.explorer.analyzeLine()
            }
        }

        Column {
            // Beside the board it takes the rest of the width; below it, the column's full width.
            objectName: "explorerPanel"
            width: root.sideBySide ? layout.width - root.boardWidth - layout.columnSpacing : layout.width
            spacing: 14

            DS.Card {
                id: openingCard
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
                                font: DS.Font.make(true, 900, 13)
                                color: DS.Palette.accent
                            }
                        }
                        DS.Icon {
                            visible: !root.explorer.hasOpening
                            name: "book.closed.fill"
                            size: 18
                            color: DS.Palette.accent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "openingName"
                            width: parent.width - (root.explorer.hasOpening ? eco.implicitWidth + 26 : 28)
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.explorer.hasOpening ? root.explorer.openingName : Lang.translate("Boshlang'ich pozitsiya")
                            textFormat: Text.PlainText
                            font: DS.Font.bodyEmphasis
                            color: DS.Palette.textPrimary
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    Text {
                        objectName: "explorerLine"
                        width: parent.width
                        text: root.explorer.hasLine ? root.explorer.numberedLine : root.explorer.invitationText
                        textFormat: Text.PlainText
                        // The line in the system's fixed-width face.
                        font: root.explorer.hasLine ? Qt.font({ family: "monospace", pixelSize: 12 }) : DS.Font.caption
                        color: DS.Palette.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
            }

            Rectangle {
                id: searchBox

                readonly property real padding: 10
                readonly property string hint: Lang.translate("Debyutni qidirish (masalan: Najdorf, B90, London, Fransuz)…")

                width: parent.width
                // As tall as its line, or the hint's lines while it shows, with the padding around.
                height: Math.max(searchIcon.height, search.implicitHeight, searchHint.visible ? searchHint.implicitHeight : 0)
                        + 2 * padding
                radius: DS.Radius.medium
                color: DS.Palette.surface
                border.width: 1
                border.color: DS.Palette.hairline
                DS.Icon {
                    id: searchIcon
                    name: "magnifyingglass"
                    size: 16
                    color: DS.Palette.textSecondary
                    // Beside the first line, also while the hint takes two.
                    anchors { left: parent.left; leftMargin: searchBox.padding; top: search.top; topMargin: (search.implicitHeight - height) / 2 }
                }
                TextField {
                    id: search
                    objectName: "openingSearch"
                    anchors {
                        left: searchIcon.right
                        leftMargin: 8
                        right: clearSearch.visible ? clearSearch.left : parent.right
                        rightMargin: clearSearch.visible ? 8 : searchBox.padding
                        top: parent.top
                        topMargin: searchBox.padding
                    }
                    padding: 0
                    // Holds the hint's lines while it shows, so the hint lies inside the field.
                    height: Math.max(implicitHeight, searchHint.visible ? searchHint.implicitHeight : 0)
                    verticalAlignment: TextInput.AlignTop
                    text: root.explorer.searchQuery
                    Accessible.name: Lang.translate("Debyutni qidirish")
                    Accessible.description: searchBox.hint
                    color: DS.Palette.textPrimary
                    font: DS.Font.body
                    background: null
                    onTextEdited: root.explorer.searchQuery = text
                }
                // The field's own placeholder keeps to one line and cuts a long hint: this one wraps.
                Text {
                    id: searchHint
                    objectName: "openingSearchHint"
                    visible: search.text.length === 0 && search.preeditText.length === 0
                    anchors { left: search.left; right: search.right; top: search.top }
                    text: searchBox.hint
                    wrapMode: Text.Wrap
                    font: DS.Font.body
                    color: DS.Palette.textSecondary
                    Accessible.ignored: true
                }
                DS.PressScaleButton {
                    id: clearSearch
                    objectName: "clearSearch"
                    visible: root.explorer.showsSearchResults
                    width: 16
                    height: 16
                    anchors { right: parent.right; rightMargin: searchBox.padding; verticalCenter: search.verticalCenter }
                    Accessible.name: Lang.translate("Tozalash")
                    onClicked: root.explorer.clearSearch()
                    contentItem: DS.Icon { name: "xmark.circle.fill"; size: 16; color: DS.Palette.textSecondary }
                }
            }

            // Beside the board the list fills the rest of the height and scrolls inside its card;
            // below the board it is as tall as its rows.
            DS.Card {
                objectName: "explorerList"
                width: parent.width
                height: root.sideBySide
                        ? Math.max(160, root.height - 2 * root.inset - openingCard.height - searchBox.height - 2 * parent.spacing)
                        : list.height
                padding: 0
                Flickable {
                    objectName: "explorerListScroll"
                    width: parent.width
                    height: parent.height
                    contentWidth: width
                    contentHeight: list.height
                    interactive: root.sideBySide
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: DS.ScrollBar {}
                Column {
                    id: list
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
                            font: DS.Font.make(false, 700, 12)
                            color: DS.Palette.textSecondary
                        }
                        Text {
                            visible: !root.explorer.showsSearchResults
                            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                            text: Lang.translate("ECO debyutlar bazasi")
                            font: DS.Font.make(false, 500, 11)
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
                            opening: true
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
                        DS.Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "flag.checkered"
                            size: 22
                            color: DS.Palette.textSecondary
                        }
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
}
