import QtQuick

// A picture cropped to fill a rounded square (a circle when radius is half the side). A
// Rectangle's clip is square and a shader mask draws nothing under the software renderer, so the
// picture is painted through a rounded clip path.
Item {
    id: root

    property url source
    property real radius: 0
    // The size to decode at: the drawn size, so a large picture costs no more than a small one.
    property size sourceSize
    // Image.Null, Loading, Ready or Error, as an Image of the same source reports it.
    readonly property int status: probe.status

    visible: status === Image.Ready

    // Gives the status and the picture's own size; the canvas draws from the same decoded copy.
    Image {
        id: probe
        visible: false
        source: root.source
        sourceSize: root.sourceSize
        asynchronous: true
        onStatusChanged: {
            if (status === Image.Ready)
                canvas.loadImage(root.source)
            canvas.requestPaint()
        }
    }
    Canvas {
        id: canvas
        objectName: "roundedPicture"
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onImageLoaded: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const w = width
            const h = height
            const iw = probe.implicitWidth
            const ih = probe.implicitHeight
            if (probe.status !== Image.Ready || !isImageLoaded(root.source) || w <= 0 || h <= 0 || iw <= 0 || ih <= 0)
                return
            // Cropped like Image.PreserveAspectCrop: the middle part that fills the square.
            const scale = Math.max(w / iw, h / ih)
            const sw = w / scale
            const sh = h / scale
            const r = Math.min(root.radius, w / 2, h / 2)
            ctx.beginPath()
            ctx.roundedRect(0, 0, w, h, r, r)
            ctx.clip()
            ctx.drawImage(root.source, (iw - sw) / 2, (ih - sh) / 2, sw, sh, 0, 0, w, h)
        }
    }
    onRadiusChanged: canvas.requestPaint()
}
