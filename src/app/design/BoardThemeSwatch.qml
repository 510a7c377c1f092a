import QtQuick
import Tolvera.Board
import Tolvera.DesignNative as DS
import "." as DS

// One board theme as a small clickable board with its name.
DS.PressScaleButton {
    id: root

    required property var theme
    property bool isSelected: false

    implicitWidth: 76
    implicitHeight: column.implicitHeight
    Accessible.name: theme.displayName
    choiceTaken: isSelected

    contentItem: Column {
        id: column
        spacing: 5

        Item {
            id: mini
            width: root.width
            height: width

            DS.Shadow {
                anchors.fill: picture
                cornerRadius: picture.radius
                color: Qt.rgba(0, 0, 0, root.isSelected ? 0.22 : 0.08)
                blur: root.isSelected ? 7 : 3
                verticalOffset: 2
            }
            DS.BoardSwatchPicture {
                id: picture
                anchors.fill: parent
                radius: 12
                themeId: root.theme.id
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: root.isSelected ? 2.5 : 1
                border.color: root.isSelected ? DS.Palette.accent
                                              : Qt.rgba(DS.Palette.hairline.r, DS.Palette.hairline.g, DS.Palette.hairline.b, 0.7 * DS.Palette.hairline.a)
            }
            Rectangle {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 5
                width: 18
                height: 18
                radius: 9
                color: Qt.rgba(1, 1, 1, 0.85)
                scale: root.isSelected ? 1 : 0.00001
                opacity: root.isSelected ? 1 : 0
                Behavior on scale { enabled: !DS.Motion.reduced; SpringAnimation { spring: 5; damping: 0.4; epsilon: 0.01 } }
                Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 150 } }
                DS.Icon { anchors.centerIn: parent; name: "checkmark.circle.fill"; size: 18; color: DS.Palette.accent }
            }
        }
        Text {
            width: root.width
            horizontalAlignment: Text.AlignHCenter
            text: root.theme.displayName
            font: DS.Font.make(false, root.isSelected ? 700 : 500, 11)
            color: root.isSelected ? DS.Palette.accent : DS.Palette.textSecondary
            // A long name takes a second line before anything is cut.
            wrapMode: Text.Wrap
            maximumLineCount: 2
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
        }
    }
}
