import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The finished game beside (or under) the board: its result sentence, the way back to the result
// card, and review or rematch.
DS.Card {
    id: root

    required property QtObject game

    objectName: "gameOverCard"
    implicitHeight: content.implicitHeight + 2 * padding

    Column {
        id: content
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(sentence.implicitHeight, showResult.height)
            Text {
                id: sentence
                objectName: "gameOverSentence"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - showResult.width - 8
                wrapMode: Text.Wrap
                text: root.game.outcomeSentence
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: DS.Font.title
                color: DS.Palette.textPrimary
            }
            DS.PressScaleButton {
                id: showResult
                objectName: "showResult"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: pill.implicitWidth + 20
                height: pill.implicitHeight + 10
                text: Lang.translate("Oyna")
                Accessible.name: Lang.translate("Natija oynasini ko'rsatish")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                ToolTip.delay: 600
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.12)
                }
                contentItem: Item {
                    Row {
                        id: pill
                        anchors.centerIn: parent
                        spacing: 4
                        DS.Icon { anchors.verticalCenter: parent.verticalCenter; name: "trophy.fill"; size: 13; color: DS.Palette.accent }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: showResult.text
                            font: DS.Font.make(false, 700, 12)
                            color: DS.Palette.accent
                        }
                    }
                }
                onClicked: root.game.showResultModal()
            }
        }
        Grid {
            id: choices
            width: parent.width
            spacing: 8
            // Side by side while both titles fit there at their smallest size; else one above the
            // other, rather than a title cut short.
            readonly property real half: (width - spacing) / 2
            readonly property bool stacked: reviewTitle.advanceWidth * 0.8 > half - 2 * 14 - 28
                || rematchTitle.advanceWidth * 0.8 > half - 2 * 10 - 21
            columns: stacked ? 1 : 2
            DS.PrimaryButton {
                id: review
                objectName: "cardReview"
                width: choices.stacked ? choices.width : choices.half
                text: Lang.translate("O'yin tahlili")
                iconName: "sparkles"
                onClicked: root.game.openReview()
            }
            DS.SecondaryButton {
                id: rematch
                objectName: "cardRematch"
                width: choices.stacked ? choices.width : choices.half
                text: Lang.translate("Yana o'ynash")
                iconName: "arrow.clockwise"
                onClicked: root.game.rematch()
            }
        }
    }
    TextMetrics { id: reviewTitle; font: review.labelFont; text: review.text }
    // The secondary button's title font.
    TextMetrics { id: rematchTitle; font: DS.Font.make(true, 600, 15); text: rematch.text }
}
