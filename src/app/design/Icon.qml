import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A system symbol drawn in one colour from the shipped icon set.
Image {
    id: root

    property string name
    property color color: DS.Palette.textPrimary
    property real size: 20

    width: size
    height: size
    sourceSize: Qt.size(Math.ceil(size * 2), Math.ceil(size * 2))
    source: name.length > 0 ? DS.Symbols.source(name, color) : ""
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: false
}
