import QtQuick
import Tolvera.Design as DS

// A speech bubble whose tail points left: a rounded rectangle (radius 16) with a 14 px tail on
// the middle of its left edge, reaching 7 px out.
Item {
    id: root

    property color fill: DS.Palette.surface
    property color stroke: DS.Palette.hairline

    onFillChanged: shape.requestPaint()
    onStrokeChanged: shape.requestPaint()

    DS.Shadow {
        anchors.fill: parent
        cornerRadius: 16
        blur: 20
        verticalOffset: 4
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    Canvas {
        id: shape
        anchors.fill: parent
        anchors.leftMargin: -8
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const x = 8.5, y = 0.5, w = width - 9, h = height - 1, r = 16, mid = height / 2
            ctx.beginPath()
            ctx.moveTo(x + r, y)
            ctx.arcTo(x + w, y, x + w, y + h, r)
            ctx.arcTo(x + w, y + h, x, y + h, r)
            ctx.arcTo(x, y + h, x, y, r)
            ctx.lineTo(x, mid + 7)
            ctx.lineTo(x - 7, mid)
            ctx.lineTo(x, mid - 7)
            ctx.arcTo(x, y, x + w, y, r)
            ctx.closePath()
            ctx.fillStyle = root.fill
            ctx.fill()
            ctx.lineWidth = 1
            ctx.strokeStyle = root.stroke
            ctx.stroke()
        }
    }
}
