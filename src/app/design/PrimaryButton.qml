import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// The filled main action: accent fill with a sheen, forest ink.
DS.PressableButton {
    id: root

    property bool large: false
    property color tint: DS.Palette.accent
    property color foreground: DS.Palette.forest
    property string iconName
    // The style's own; a label that asks for another font keeps it.
    property font labelFont: DS.Font.make(true, large ? 700 : 600, large ? 17 : 15)

    implicitWidth: 200
    implicitHeight: large ? 54 : 44
    leftPadding: 14
    rightPadding: 14

    contentItem: Item {
      Row {
        anchors.centerIn: parent
        spacing: 8
        DS.Icon {
            visible: root.iconName.length > 0
            name: root.iconName
            color: root.foreground
            size: root.large ? 19 : 17
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.availableWidth - (root.iconName.length > 0 ? 28 : 0))
            text: root.text
            color: root.foreground
            font: root.labelFont
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(root.labelFont.pixelSize * 0.8)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
      }
    }

    background: Item {
        DS.Shadow {
            visible: root.enabled
            anchors.fill: fill
            cornerRadius: fill.radius
            color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.pressed ? 0.15 : 0.35)
            blur: root.pressed ? 4 : 10
            verticalOffset: root.pressed ? 2 : 5
        }
        Rectangle {
            id: fill
            anchors.fill: parent
            radius: 12
            color: root.tint
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.16) }
                GradientStop { position: 0.5; color: "transparent" }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.25)
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "black"
            opacity: root.pressed ? 0.06 : 0
        }
    }
}
