import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The puzzle rating, today's goal of ten and the way back into the trainer.
DS.Card {
    id: root

    required property HomeScreenModel model

    objectName: "puzzlesCard"

    Column {
        id: column
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
        spacing: 8
        Row {
            spacing: 8
            DS.Icon { anchors.verticalCenter: parent.verticalCenter; name: "puzzlepiece.fill"; size: 17; color: DS.Palette.accent }
            Text { text: Lang.translate("Masalalar"); font: DS.Font.headline; color: DS.Palette.textPrimary }
        }
        Text {
            text: ProgressStore.puzzleRatingText
            textFormat: Text.PlainText
            font: DS.Font.figureBold
            color: DS.Palette.textPrimary
        }
        Column {
            width: parent.width
            spacing: 6
            DS.ProgressBar { width: parent.width; value: root.model.dailyGoalValue; tint: DS.Palette.accent }
            Text {
                width: parent.width
                text: root.model.dailyGoalText
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                elide: Text.ElideRight
            }
        }
    }
    DS.SecondaryButton {
        objectName: "continuePuzzles"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 36
        text: Lang.translate("Davom etish")
        onClicked: root.model.controller.openPuzzles()
    }
}
