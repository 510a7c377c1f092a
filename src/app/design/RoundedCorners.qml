import QtQuick
import Tolvera.DesignNative as DS

// Rounds the corners of what lies under it (a live board, say) by painting them in the colour of
// the surface around: a Rectangle's clip is square and a shader mask draws nothing under the
// software renderer.
DS.PathShape {
    id: root

    property real radius: 8
    // The circle's control distance for a quarter arc.
    readonly property real handle: radius * 0.4477

    viewBox: Math.max(1, Math.max(width, height))
    pathData: {
        const w = width, h = height, r = radius, k = handle
        return "M0,0H" + r + "C" + k + ",0,0," + k + ",0," + r + "Z"
             + "M" + w + ",0V" + r + "C" + w + "," + k + "," + (w - k) + ",0," + (w - r) + ",0Z"
             + "M" + w + "," + h + "H" + (w - r) + "C" + (w - k) + "," + h + "," + w + "," + (h - k) + "," + w + "," + (h - r) + "Z"
             + "M0," + h + "V" + (h - r) + "C0," + (h - k) + "," + k + "," + h + "," + r + "," + h + "Z"
    }
}
