import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The game's own settings, in the compact sheet and under the wide panel's settings tab: move
// sounds, turning the board, and what is being played.
Column {
    id: root

    required property QtObject game

    spacing: 14

    DS.Toggle {
        objectName: "soundToggle"
        width: parent.width
        text: Lang.translate("Yurish ovozlari")
        checked: root.game.soundOn
        onToggled: root.game.soundOn = checked
    }
    DS.SecondaryButton {
        objectName: "settingsFlip"
        width: parent.width
        text: Lang.translate("Taxtani aylantirish")
        onClicked: root.game.model.flip()
    }
    Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }
    Column {
        width: parent.width
        spacing: 4
        Text { text: Lang.translate("O'yin"); font: DS.Font.caption; color: DS.Palette.textSecondary }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.game.modeTitle + (root.game.timeLabel.length > 0 ? " · " + root.game.timeLabel : "")
            font: DS.Font.body
            color: DS.Palette.textPrimary
        }
        Text {
            visible: root.game.hasOpponent
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.game.hasOpponent ? root.game.opponentTitle + " · " + root.game.opponentSubtitle : ""
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
    }
}
