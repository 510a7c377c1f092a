import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The live coach beside the board: its comments, newest last, a hint on request and a take-back
// where the coach offers one.
DS.Card {
    id: root

    required property QtObject game
    readonly property QtObject coach: game ? game.coach : null

    objectName: "coachPanel"
    Column {
        width: parent.width
        spacing: 10

        Row {
            spacing: 10
            CoachAvatarView { size: 40 }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: root.coach ? root.coach.name : ""
                    textFormat: Text.PlainText
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textPrimary
                }
                Text {
                    text: root.coach ? root.coach.title : ""
                    textFormat: Text.PlainText
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
            }
        }
        Repeater {
            model: root.coach ? root.coach.messages.slice(-4) : []
            Rectangle {
                required property var modelData
                width: parent.width
                height: message.implicitHeight + 20 + (takeBack.visible ? takeBack.height + 8 : 0)
                radius: DS.Radius.small
                color: DS.Palette.surfaceSecondary
                Text {
                    id: message
                    x: 10; y: 10
                    width: parent.width - 20
                    wrapMode: Text.Wrap
                    text: modelData.text
                    textFormat: Text.PlainText
                    font: DS.Font.body
                    color: DS.Palette.textPrimary
                }
                DS.SecondaryButton {
                    id: takeBack
                    x: 10
                    anchors.top: message.bottom
                    anchors.topMargin: 8
                    visible: root.game.takeBackOfferId === modelData.id
                    text: Lang.translate("Orqaga qaytarish")
                    onClicked: root.game.takeBack()
                }
            }
        }
        DS.ChessLoader {
            visible: root.coach !== null && root.coach.isThinking
            size: 20
        }
        DS.SecondaryButton {
            objectName: "hintButton"
            width: parent.width
            enabled: root.game.canRequestHint
            text: Lang.translate("Maslahat")
            onClicked: root.game.requestCoachHint()
        }
    }
}
