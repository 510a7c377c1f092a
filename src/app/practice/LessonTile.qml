import QtQuick
import Tolvera.Design as DS

// A lesson's symbol in white on the violet-to-blue gradient, running from the top left.
Item {
    id: root

    property string systemImage
    property real radius: 13
    property real symbolSize: 20

    implicitWidth: 46
    implicitHeight: 46

    // Painted: the software renderer has no diagonal gradient for a rounded rectangle.
    Canvas {
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const fill = ctx.createLinearGradient(0, 0, width, height)
            fill.addColorStop(0, "#7C6CF2")
            fill.addColorStop(1, "#5A87E8")
            ctx.fillStyle = fill
            const r = root.radius
            ctx.beginPath()
            ctx.moveTo(r, 0)
            ctx.arcTo(width, 0, width, height, r)
            ctx.arcTo(width, height, 0, height, r)
            ctx.arcTo(0, height, 0, 0, r)
            ctx.arcTo(0, 0, width, 0, r)
            ctx.closePath()
            ctx.fill()
        }
    }
    DS.Icon {
        anchors.centerIn: parent
        name: root.systemImage
        size: root.symbolSize
        color: "white"
    }
}
