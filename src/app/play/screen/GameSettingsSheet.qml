import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The compact layout's sheet of the game's own settings.
DS.ModalCard {
    id: root

    required property QtObject game
    required property QtObject settings

    objectName: "settingsSheet"
    dismissable: true
    onDismissRequested: root.game.showSettings = false
    cardWidth: 400
    Column {
        width: parent.width
        spacing: 14
        Text { text: Lang.translate("Sozlamalar"); font: DS.Font.title; color: DS.Palette.textPrimary }
        Flickable {
            width: parent.width
            height: Math.min(content.implicitHeight, root.height - 220)
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            GameSettingsContent {
                id: content
                width: parent.width
                game: root.game
                settings: root.settings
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
