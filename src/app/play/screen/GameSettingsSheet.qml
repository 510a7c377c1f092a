import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The game's own settings: move sounds and the details of this game.
ModalCard {
    id: root

    required property QtObject game

    objectName: "settingsSheet"
    cardWidth: 400
    Column {
        width: parent.width
        spacing: 14
        visible: root.game !== null
        Text { text: Lang.translate("Sozlamalar"); font: DS.Font.title; color: DS.Palette.textPrimary }
        DS.Toggle {
            objectName: "soundToggle"
            width: parent.width
            text: Lang.translate("Yurish ovozlari")
            checked: root.game ? root.game.soundOn : false
            onToggled: root.game.soundOn = checked
        }
        Column {
            width: parent.width
            spacing: 4
            Text { text: Lang.translate("O'yin"); font: DS.Font.caption; color: DS.Palette.textSecondary }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.game ? root.game.modeTitle + (root.game.timeLabel.length > 0 ? " · " + root.game.timeLabel : "") : ""
                font: DS.Font.body
                color: DS.Palette.textPrimary
            }
            Text {
                visible: root.game !== null && root.game.hasOpponent
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.game && root.game.hasOpponent ? root.game.opponentTitle + " · " + root.game.opponentSubtitle : ""
                font: DS.Font.caption
                color: DS.Palette.textSecondary
            }
        }
        DS.PrimaryButton {
            objectName: "closeSettings"
            width: parent.width
            text: Lang.translate("Tayyor")
            onClicked: root.game.showSettings = false
        }
    }
}
