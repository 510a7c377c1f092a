import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// The brand mark with the product name beside it.
Row {
    id: root

    property real size: 42

    spacing: 0.27 * size

    Item {
        width: root.size
        height: root.size
        anchors.verticalCenter: parent.verticalCenter

        DS.Shadow { anchors.fill: mark; cornerRadius: mark.radius; color: Qt.rgba(0, 0, 0, 0.2); blur: 4; verticalOffset: 2 }
        Rectangle {
            id: mark
            anchors.fill: parent
            radius: 0.29 * root.size
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: DS.Palette.navy }
                GradientStop { position: 1; color: DS.Palette.indigo }
            }
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
        Image {
            anchors.fill: parent
            anchors.margins: 0.12 * root.size
            source: "qrc:/images/AppLogo.png"
            sourceSize: Qt.size(root.size * Screen.devicePixelRatio, root.size * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Tolvera"
        color: DS.Palette.textPrimary
        font: DS.Font.make(true, 800, 0.57 * root.size)
    }
}
