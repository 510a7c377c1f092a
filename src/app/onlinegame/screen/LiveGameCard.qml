import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// A game of this account running on another device: its position, the opponent and the clock,
// the moves begun, and the button that moves it here. Shown while the client reports one.
DS.Card {
    id: root

    readonly property LiveGameCardModel cardModel: LiveGameCardModel {}
    readonly property QtObject card: cardModel.controller
    property bool pulse: false
    // Whether a game runs elsewhere; a host that wraps the card hides by it.
    readonly property bool shown: card.visible

    objectName: "liveGameCard"
    visible: shown
    implicitHeight: Math.max(96, details.implicitHeight) + 36

    // A blink, not a fade: a timer, so no animation holds the frame clock.
    Timer {
        interval: 900
        repeat: true
        running: root.visible && !DS.Motion.reduced
        onTriggered: root.pulse = !root.pulse
        onRunningChanged: root.pulse = false
    }

    Row {
        width: parent.width
        spacing: 16
        Item {
            width: 96
            height: 96
            anchors.verticalCenter: parent.verticalCenter
            BoardView {
                objectName: "liveGameBoard"
                anchors.fill: parent
                enabled: false
                model: root.card.model
                theme: BoardThemes.storedBoard
                pieceTheme: BoardThemes.storedPieceSet
                showsCoordinates: false
            }
            DS.RoundedCorners {
                objectName: "liveGameBoardCorners"
                anchors.fill: parent
                radius: 8
                color: DS.Palette.surface
            }
        }
        Column {
            id: details
            width: parent.width - 96 - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Row {
                spacing: 6
                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: DS.Palette.danger
                    opacity: root.pulse ? 0.35 : 1
                    Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 900; easing.type: Easing.InOutQuad } }
                }
                Text {
                    text: root.card.liveLine
                    font: DS.Font.tracked(DS.Font.badge, 1)
                    color: DS.Palette.danger
                }
            }
            Text {
                objectName: "liveGameTitle"
                width: parent.width
                elide: Text.ElideRight
                text: root.card.title
                textFormat: Text.PlainText
                font: DS.Font.headline
                color: DS.Palette.textPrimary
            }
            Text {
                objectName: "liveGameSubtitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.card.subtitle
                font: DS.Font.caption
                color: DS.Palette.textSecondary
            }
            DS.PrimaryButton {
                objectName: "liveGameContinue"
                width: Math.min(280, parent.width)
                iconName: "arrow.left.arrow.right"
                text: root.card.continueTitle
                onClicked: root.card.continueHere()
            }
        }
    }
}
