import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The compact layout's commands, pinned under the board: draw, resign, take back and flip. Leaving
// and the settings are in the header above.
Item {
    id: root

    required property QtObject game

    objectName: "actionBar"
    implicitHeight: 6 + 52 + 6

    DS.Shadow {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.06)
        blur: 10
        verticalOffset: -2
    }
    Rectangle { anchors.fill: parent; color: DS.Palette.surface }
    Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }

    Row {
        id: row
        x: 8
        y: 6
        width: parent.width - 16
        readonly property real buttonWidth: width / 4

        DS.ActionBarButton {
            objectName: "draw"
            width: row.buttonWidth
            text: Lang.translate("Durang")
            systemImage: "equal.circle"
            enabled: root.game.canAgreeDraw
            onClicked: root.game.agreeDraw()
        }
        DS.ActionBarButton {
            objectName: "resign"
            width: row.buttonWidth
            text: Lang.translate("Taslim")
            systemImage: "flag.fill"
            tint: DS.Palette.danger
            enabled: root.game.canResign
            onClicked: root.game.confirmResign = true
        }
        DS.ActionBarButton {
            objectName: "takeBack"
            width: row.buttonWidth
            text: Lang.translate("Orqaga")
            // Heard apart from the header's way back, which reads "Orqaga" too.
            Accessible.name: Lang.translate("Orqaga qaytarish")
            systemImage: "arrow.uturn.backward"
            enabled: root.game.canTakeBack
            onClicked: root.game.takeBack()
        }
        DS.ActionBarButton {
            objectName: "flip"
            width: row.buttonWidth
            text: Lang.translate("Aylantirish")
            systemImage: "arrow.up.arrow.down"
            onClicked: root.game.flipBoard()
        }
    }
}
