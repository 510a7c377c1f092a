import QtQuick
import Tolvera.Board
import Tolvera.Design as DS

// The path's floor: a faint checkerboard turned on its corner in the board's dark colour, fading
// out at the top and bottom.
Item {
    id: root

    readonly property color squareColor: BoardThemes.storedBoard ? BoardThemes.storedBoard.darkSquare : DS.Palette.surfaceTertiary

    Rectangle {
        anchors.fill: parent
        color: DS.Palette.background
    }
    Canvas {
        id: pattern
        objectName: "floorPattern"
        anchors.fill: parent
        opacity: DS.Palette.dark ? 0.11 : 0.12
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.translate(width / 2, height / 2)
            ctx.rotate(Math.PI / 4)
            ctx.fillStyle = root.squareColor
            const side = 76
            const n = Math.floor(Math.max(width, height) / side * 0.8) + 2
            for (let i = -n; i <= n; ++i)
                for (let j = -n; j <= n; ++j)
                    if ((i + j) % 2 === 0)
                        ctx.fillRect(side * j, side * i, side, side)
        }
        Connections {
            target: root
            function onSquareColorChanged() { pattern.requestPaint() }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: DS.Palette.background }
            GradientStop { position: 1 / 3; color: Qt.rgba(DS.Palette.background.r, DS.Palette.background.g, DS.Palette.background.b, 0) }
            GradientStop { position: 2 / 3; color: Qt.rgba(DS.Palette.background.r, DS.Palette.background.g, DS.Palette.background.b, 0) }
            GradientStop { position: 1; color: DS.Palette.background }
        }
    }
}
