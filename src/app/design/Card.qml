import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A rounded surface with a soft shadow and a hairline; children sit inside the padding.
Item {
    id: root

    property real padding: 18
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    DS.Shadow {
        anchors.fill: surface
        cornerRadius: surface.radius
        color: Qt.rgba(0, 0, 0, 0.05)
        blur: 10
        verticalOffset: 4
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: DS.Radius.large
        color: DS.Palette.surface
    }
    Rectangle {
        anchors.fill: parent
        radius: DS.Radius.large
        color: "transparent"
        border.width: 1
        border.color: DS.Palette.hairline
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
