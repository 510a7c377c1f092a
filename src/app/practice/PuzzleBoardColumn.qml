import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// A puzzle session's board under its status line: hint marks, the solution arrow, the shake after
// a wrong move.
Item {
    id: root

    required property PuzzleSession session
    // Compact: the board takes the whole width under the status line, and no more height than
    // the page leaves it so that it and the actions are seen at once; wide: the largest square
    // the column leaves beside the status line.
    property bool compact: false
    property real maxCompactHeight: Number.POSITIVE_INFINITY
    readonly property real side: compact ? Math.max(160, Math.min(width - 8, maxCompactHeight - status.height - 10))
                                         : session.boardSide(width, height)

    implicitHeight: status.height + (compact ? 10 : 14) + side
    // Wide: the status line and the board are centred in the column's height.
    readonly property real stackTop: compact ? 0 : Math.max(0, (height - implicitHeight) / 2)

    // The status line: solid fills with white text for right, wrong and solved.
    Rectangle {
        id: status
        objectName: "puzzleStatus"
        readonly property string style: root.session.statusStyle
        readonly property color ink: {
            switch (style) {
            case "keepGoing": case "wrong": case "solved": return "white"
            case "revealed": return DS.Palette.forest
            case "preparing": return DS.Palette.textSecondary
            default: return DS.Palette.textPrimary
            }
        }
        width: root.compact ? root.width - 24 : root.side
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.stackTop
        height: 46
        radius: 14
        color: {
            switch (style) {
            case "keepGoing": case "solved": return DS.Palette.success
            case "wrong": return DS.Palette.danger
            case "hint": return Qt.rgba(DS.Palette.gold.r, DS.Palette.gold.g, DS.Palette.gold.b, 0.22)
            case "revealed": return DS.Palette.gold
            default: return DS.Palette.surface
            }
        }
        border.width: 1
        border.color: DS.Palette.hairline

        Row {
            x: 16
            width: parent.width - 32
            height: parent.height
            spacing: 10
            Rectangle {
                visible: status.style === "yourTurn"
                width: 16
                height: 16
                radius: 8
                anchors.verticalCenter: parent.verticalCenter
                color: root.session.solverIsWhite ? "white" : "black"
                border.width: 1
                border.color: Qt.rgba(DS.Palette.textSecondary.r, DS.Palette.textSecondary.g, DS.Palette.textSecondary.b, 0.6)
            }
            DS.Icon {
                objectName: "puzzleStatusIcon"
                visible: root.session.statusSymbol.length > 0
                name: root.session.statusSymbol
                size: 17
                anchors.verticalCenter: parent.verticalCenter
                color: status.ink
            }
            Text {
                objectName: "puzzleStatusText"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 26
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                fontSizeMode: Text.Fit
                minimumPixelSize: 13
                height: parent.height - 4
                verticalAlignment: Text.AlignVCenter
                text: root.session.statusText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: DS.Font.make(true, 600, 15)
                color: status.ink
            }
        }
    }

    DS.Shadow {
        x: (root.width - width) / 2
        y: board.y
        width: root.side
        height: root.side
        cornerRadius: 4
        blur: root.compact ? 28 : 40
        verticalOffset: root.compact ? 6 : 10
        color: Qt.rgba(0, 0, 0, root.compact ? 0.16 : 0.18)
    }
    BoardView {
        id: board
        objectName: "puzzleBoard"
        y: root.stackTop + status.height + (root.compact ? 10 : 14)
        x: (root.width - width) / 2 + shakeOffset
        width: root.side
        height: root.side
        model: root.session.model
        theme: BoardThemes.storedBoard
        pieceTheme: BoardThemes.storedPieceSet
        hintSquares: root.session.hintSquares
        arrows: root.session.hasSolutionArrow
                ? [{ from: root.session.solutionFrom, to: root.session.solutionTo, color: DS.Palette.gold }]
                : []

        property real shakeTime: 0
        readonly property real shakeOffset: shakeTime > 0 ? root.session.shakeOffset(9, 3, shakeTime) : 0

        NumberAnimation on shakeTime {
            id: shake
            running: false
            from: 0
            to: 1
            duration: 450
        }
        Connections {
            target: root.session
            function onWrongCountChanged() {
                if (!BoardThemes.reducedMotion)
                    shake.restart()
            }
        }
    }
}
