import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The Play section until its hub lands: the bot picker, a game on one board and the coach.
Flickable {
    id: root

    required property AppShell shell
    property bool compact: false
    readonly property real inset: compact ? 16 : 28

    objectName: "playPage"
    contentWidth: width
    contentHeight: column.implicitHeight + 2 * inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Rectangle { parent: root; z: -1; anchors.fill: parent; color: DS.Palette.background }

    Column {
        id: column
        width: Math.min(1000, root.width - 2 * root.inset)
        x: (root.width - width) / 2
        y: root.inset
        spacing: 18

        Text { text: Lang.translate("O'ynash"); font: DS.Font.display; color: DS.Palette.textPrimary }
        BotPickerView {
            width: parent.width
            onStarted: choice => root.shell.startBotGame(choice.level, choice.color, choice.minutes, choice.increment)
        }
        Row {
            spacing: 10
            DS.SecondaryButton {
                objectName: "startLocal"
                width: 260
                text: Lang.translate("Do'st bilan bitta taxtada")
                onClicked: root.shell.startGame({ mode: "local" })
            }
            DS.SecondaryButton {
                objectName: "startCoach"
                width: 260
                text: Lang.translate("Ustoz bilan o'ynash")
                onClicked: root.shell.startGame({ mode: "coach", color: 0 })
            }
        }
    }
}
