import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The finished game under the board: the headline with the button that shows the result again,
// the result line, then review and a new game.
Column {
    id: root

    required property OnlineGameScreenModel screenModel
    readonly property QtObject game: screenModel.controller

    spacing: 10

    Item {
        width: parent.width
        height: Math.max(headline.implicitHeight, showModal.height)
        Text {
            id: headline
            objectName: "resultBarHeadline"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - showModal.width - 8
            elide: Text.ElideRight
            text: root.screenModel.outcomeTitle
            font: DS.Font.title
            color: DS.Palette.textPrimary
        }
        DS.PressScaleButton {
            id: showModal
            objectName: "showResultModal"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: showRow.implicitWidth + 20
            height: showRow.implicitHeight + 10
            Accessible.name: Lang.translate("Natija oynasini ko'rsatish")
            background: Rectangle {
                radius: height / 2
                color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.12)
            }
            contentItem: Item {
                Row {
                    id: showRow
                    anchors.centerIn: parent
                    spacing: 4
                    DS.Icon { name: "trophy.fill"; size: 13; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: Lang.translate("Oyna"); font: DS.Font.make(false, 700, 12); color: DS.Palette.accent }
                }
            }
            onClicked: root.game.setGameOverModalShown(true)
        }
    }
    Text {
        objectName: "resultLine"
        width: parent.width
        wrapMode: Text.Wrap
        text: root.game.resultText
        textFormat: Text.PlainText
        font: DS.Font.caption
        color: DS.Palette.textSecondary
    }
    Row {
        width: parent.width
        spacing: 8
        DS.PrimaryButton {
            objectName: "resultReview"
            visible: root.game.canOpenReview
            width: (parent.width - parent.spacing) / 2
            iconName: "sparkles"
            text: Lang.translate("O'yin tahlili")
            onClicked: root.game.openReview()
        }
        DS.SecondaryButton {
            objectName: "resultNewGame"
            width: (parent.width - parent.spacing) / 2
            text: Lang.translate("Yangi o'yin")
            iconName: "arrow.clockwise"
            onClicked: root.game.exit()
        }
    }
}
