import QtQuick
import QtQuick.Controls.Basic
import Tolvera.Board
import Tolvera.Common

// The numbered two-column list of a game's moves; follows the newest move.
ListView {
    id: list

    // The board whose game is listed; a screen with a game of its own hands in its rows instead.
    property BoardModel board: null
    property MoveListModel rows: MoveListModel {
        board: list.board
    }

    // The host's text colours and font: the list lies on the host's card in light and dark alike.
    property color textColor: palette.text
    property color numberColor: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.6)
    property font rowFont: Qt.font({ family: "DejaVu Sans", pixelSize: 14 })

    model: rows
    clip: true
    spacing: 2
    topMargin: 4
    bottomMargin: 4
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List
    Accessible.name: Lang.translate("Yurishlar")
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AsNeeded
        Accessible.name: Lang.translate("Aylantirish")
    }

    NumberAnimation {
        id: follow
        target: list
        property: "contentY"
        duration: 250
        easing.type: Easing.InOutQuad
    }

    // A list that shows its last row keeps it in sight when something beside it takes its
    // height (the game-over card above it, a resize).
    property bool showsEnd: true
    onMovementEnded: showsEnd = atYEnd
    onHeightChanged: {
        if (showsEnd && count > 0) {
            follow.stop()
            positionViewAtIndex(count - 1, ListView.End)
        }
    }

    Connections {
        target: list.rows
        function onMoveCountChanged() {
            list.showsEnd = true
            if (list.count === 0)
                return
            // Where the last row sits at the bottom, reached with an animation from here.
            const from = list.contentY
            list.positionViewAtIndex(list.count - 1, ListView.End)
            const to = list.contentY
            list.contentY = from
            follow.stop()
            follow.from = from
            follow.to = to
            follow.start()
        }
    }

    delegate: Row {
        id: row

        required property var number
        required property string white
        required property string black

        height: numberText.implicitHeight
        spacing: 0
        // A row is read as one line: "1. e4 e5".
        Accessible.role: Accessible.StaticText
        Accessible.name: numberText.text + " " + (row.white.length > 0 ? row.white : "…") + " " + row.black


        Text {
            id: numberText
            width: 36
            text: row.number + "."
            textFormat: Text.PlainText
            color: list.numberColor
            font: list.rowFont
        }
        Text {
            width: 72
            text: row.white.length > 0 ? row.white : "…"
            textFormat: Text.PlainText
            color: list.textColor
            font: list.rowFont
        }
        Text {
            width: 72
            text: row.black
            textFormat: Text.PlainText
            color: list.textColor
            font: list.rowFont
        }
    }
}
