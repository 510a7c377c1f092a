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

    readonly property var summary: { controller.moveCount; controller.versusMe; return controller.playerSummaryValue(side) }
    readonly property var captured: { controller.moveCount; return controller.capturedPieces(side) }
    readonly property int lead: { controller.moveCount; return controller.materialAdvantage(side) }
    // What the name may take before it is cut: the bar less the avatar, the rating, the flag, the
    // engine's loader and the clock.
    readonly property real nameRoom: Math.max(40, width - 10 - 34 - 10 - 24 - 60 - 24
                                              - (controller.hasTimeControl ? 110 : 0))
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
            Row {
                spacing: 6
                height: 20
                Text {
                    objectName: "playerName-" + root.side
                    width: Math.min(implicitWidth, root.nameRoom)
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.summary.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textPrimary
                }
                Text {
                    objectName: "playerRating-" + root.side
                    visible: root.summary.rating > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: "(" + root.summary.rating + ")"
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
                Text {
                    objectName: "playerFlag-" + root.side
                    // The robot and the cap are drawn by the avatar, not written.
                    visible: text.length > 0 && text !== "\uD83E\uDD16" && text !== "\uD83C\uDF93"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.summary.flag
                    textFormat: Text.PlainText
                    font: DS.Font.body
                }
                Item {
                    visible: root.summary.isEngine
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    DS.ChessLoader {
                        objectName: "engineThinking-" + root.side
                        anchors.centerIn: parent
                        size: 16
                        opacity: root.controller.botThinking ? 1 : 0
                    }
                }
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
