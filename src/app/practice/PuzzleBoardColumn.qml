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
    readonly property real side: session.boardSide(width, height)

    implicitHeight: status.height + 12 + side

    Rectangle {
        id: status
        objectName: "puzzleStatus"
        width: root.side
        anchors.horizontalCenter: parent.horizontalCenter
        height: 48
        radius: DS.Radius.medium
        color: {
            switch (root.session.statusStyle) {
            case "solved": case "keepGoing": return Qt.rgba(DS.Palette.success.r, DS.Palette.success.g, DS.Palette.success.b, 0.16)
            case "wrong": return Qt.rgba(DS.Palette.danger.r, DS.Palette.danger.g, DS.Palette.danger.b, 0.16)
            case "hint": case "revealed": return Qt.rgba(DS.Palette.gold.r, DS.Palette.gold.g, DS.Palette.gold.b, 0.18)
            default: return DS.Palette.surface
            }
        }
        border.width: 1
        border.color: DS.Palette.hairline

        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            spacing: 10
            Rectangle {
                visible: root.session.statusStyle === "yourTurn"
                width: 18
                height: 18
                radius: 9
                anchors.verticalCenter: parent.verticalCenter
                color: root.session.solverIsWhite ? "white" : "black"
                border.width: 1
                border.color: DS.Palette.neutral
            }
            DS.Icon {
                readonly property string symbol: {
                    switch (root.session.statusStyle) {
                    case "solved": case "keepGoing": return "checkmark.circle.fill"
                    case "wrong": return "xmark"
                    default: return ""
                    }
                }
                visible: symbol.length > 0
                name: symbol
                size: 18
                anchors.verticalCenter: parent.verticalCenter
                color: root.session.statusStyle === "wrong" ? DS.Palette.danger : DS.Palette.success
            }
            Text {
                objectName: "puzzleStatusText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, status.width - 60)
                elide: Text.ElideRight
                text: root.session.statusText
                font: DS.Font.bodyEmphasis
                color: DS.Palette.textPrimary
            }
        }
    }

    BoardView {
        id: board
        objectName: "puzzleBoard"
        y: status.height + 12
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
        readonly property real shakeOffset: shakeTime > 0 ? root.session.shakeOffset(10, 3, shakeTime) : 0

        NumberAnimation on shakeTime {
            id: shake
            running: false
            from: 0
            to: 1
            duration: 360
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
