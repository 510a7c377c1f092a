import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// One side beside the board: name, rating, the pieces it has taken with the material lead, and
// its clock when the game has one.
Rectangle {
    id: root

    required property QtObject controller
    required property int side
    property var theme
    property string pieceTheme

    readonly property var summary: { controller.moveCount; return controller.playerSummaryValue(side) }
    readonly property var captured: { controller.moveCount; return controller.capturedPieces(side) }
    readonly property int lead: { controller.moveCount; return controller.materialAdvantage(side) }
    readonly property bool clockRunning: controller.clock.running === side

    implicitHeight: 52
    radius: DS.Radius.medium
    color: DS.Palette.surface
    border.width: 1
    border.color: DS.Palette.hairline

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        DS.Avatar {
            anchors.verticalCenter: parent.verticalCenter
            player: root.summary
            size: 34
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "playerName-" + root.side
                text: root.summary.name + (root.summary.rating > 0 ? " (" + root.summary.rating + ")" : "")
                textFormat: Text.PlainText
                font: DS.Font.bodyEmphasis
                color: DS.Palette.textPrimary
            }
            Row {
                objectName: "captured-" + root.side
                spacing: -6
                height: 18
                Repeater {
                    model: root.captured
                    PieceView {
                        required property var modelData
                        width: 18; height: 18
                        pieceColor: modelData.color
                        pieceKind: modelData.kind
                        theme: root.theme
                        pieceTheme: root.pieceTheme
                    }
                }
                Text {
                    visible: root.lead > 0
                    leftPadding: 10
                    text: "+" + root.lead
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Rectangle {
        objectName: "clock-" + root.side
        visible: root.controller.hasTimeControl
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: clockText.implicitWidth + 24
        height: 36
        radius: DS.Radius.small
        color: root.clockRunning ? DS.Palette.accent : DS.Palette.surfaceSecondary
        Text {
            id: clockText
            anchors.centerIn: parent
            text: { root.controller.clock.white; root.controller.clock.black; return root.controller.clock.text(root.side) }
            font: DS.Font.title
            color: root.clockRunning ? DS.Palette.forest : DS.Palette.textPrimary
        }
    }
}
