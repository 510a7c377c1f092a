import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The end of a game: who won and how, the user's move counts from the quick review, and the way
// on: review, rematch or a new game.
ModalCard {
    id: root

    required property QtObject game

    function classificationTitle(name) {
        switch (name) {
        case "brilliant": return Lang.translate("Brilliant")
        case "great": return Lang.translate("Ajoyib")
        case "book": return Lang.translate("Nazariya")
        case "forced": return Lang.translate("Majburiy")
        case "best": return Lang.translate("Eng yaxshi")
        case "excellent": return Lang.translate("A'lo")
        case "good": return Lang.translate("Yaxshi")
        case "inaccuracy": return Lang.translate("Noaniqlik")
        case "mistake": return Lang.translate("Xato")
        case "miss": return Lang.translate("Boy berildi")
        default: return Lang.translate("Qo'pol xato")
        }
    }

    objectName: "resultModal"
    cardWidth: 440
    Column {
        width: parent.width
        spacing: 14
        visible: root.game !== null

        Text {
            objectName: "resultHeadline"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: !root.game ? "" : root.game.userOutcome === 0 ? Lang.translate("Siz yutdingiz!")
                : root.game.userOutcome === 1 ? Lang.translate("Siz yutqazdingiz")
                : root.game.userOutcome === 2 ? Lang.translate("Durang") : Lang.translate("O'yin tugadi")
            font: DS.Font.display
            color: !root.game ? DS.Palette.textPrimary : root.game.userOutcome === 0 ? DS.Palette.success
                : root.game.userOutcome === 1 ? DS.Palette.danger : DS.Palette.textPrimary
        }
        Text {
            objectName: "resultSentence"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.game ? root.game.outcomeSentence : ""
            textFormat: Text.PlainText
            font: DS.Font.body
            color: DS.Palette.textSecondary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: root.game !== null && root.game.timeLabel.length > 0
            text: root.game ? root.game.timeLabel : ""
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }

        DS.ChessLoader {
            visible: root.game !== null && root.game.isReviewing
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Flow {
            objectName: "reviewCounts"
            width: parent.width
            spacing: 8
            visible: root.game !== null && !root.game.isReviewing
            Repeater {
                model: root.game ? root.game.statItems : []
                DS.StatPill {
                    required property var modelData
                    systemImage: "checkmark.circle.fill"
                    text: root.classificationTitle(modelData.classification) + " · " + modelData.count
                }
            }
        }

        DS.PrimaryButton {
            objectName: "reviewButton"
            width: parent.width
            text: Lang.translate("Tahlil qilish")
            onClicked: root.game.openReview()
        }
        Row {
            width: parent.width
            spacing: 10
            DS.SecondaryButton {
                objectName: "rematchButton"
                width: (parent.width - parent.spacing) / 2
                text: Lang.translate("Yana o'ynash")
                onClicked: root.game.rematch()
            }
            DS.SecondaryButton {
                objectName: "newGameButton"
                width: (parent.width - parent.spacing) / 2
                text: root.game ? root.game.newGameTitle : ""
                onClicked: root.game.leave()
            }
        }
        DS.SecondaryButton {
            objectName: "closeResult"
            width: parent.width
            text: Lang.translate("Yopish")
            onClicked: root.game.dismissGameOverModal()
        }
    }
}
