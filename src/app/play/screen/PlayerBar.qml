import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// One side beside the board: name, rating, the pieces it has taken with the material lead, and
// its clock when the game has one.
Item {
    id: root

    required property QtObject controller
    required property int side
    property var theme
    property string pieceTheme

    readonly property var summary: { controller.moveCount; controller.versusMe; return controller.playerSummaryValue(side) }
    readonly property var captured: { controller.moveCount; return controller.capturedPieces(side) }
    // The taken pieces by kind, in the order they arrive (queen first, pawns last).
    readonly property var groups: {
        const result = []
        for (const piece of captured) {
            if (piece.kind === 5)
                continue
            const last = result.length > 0 ? result[result.length - 1] : null
            if (last && last.kind === piece.kind)
                ++last.count
            else
                result.push({ color: piece.color, kind: piece.kind, count: 1 })
        }
        return result
    }
    readonly property int lead: { controller.moveCount; return controller.materialAdvantage(side) }
    // What the name line may take: the bar less the avatar and the clock.
    readonly property real lineRoom: width - 42 - 12 - (controller.hasTimeControl ? clock.width + 12 : 0)
    readonly property bool clockRunning: controller.clock.running === side
    readonly property bool lowTime: { controller.clock.white; controller.clock.black; return controller.clock.remaining(side) < 20 }

    // Both sides start from the usual position, so the count of moves tells whose turn it is.
    readonly property bool toMove: !controller.isGameOver && controller.moveCount % 2 === side

    implicitHeight: 56

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        DS.Avatar {
            anchors.verticalCenter: parent.verticalCenter
            player: root.summary
            size: 42
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            // Read as one line: the name, the rating and whose turn it is; the taken pieces are
            // pictures only.
            Accessible.role: Accessible.StaticText
            Accessible.name: {
                Lang.revision
                let line = root.summary.name
                if (root.summary.rating > 0)
                    line += " (" + root.summary.rating + ")"
                if (root.toMove)
                    line += ", " + Lang.translate("yurish navbati")
                return line
            }
            DS.PlayerNameLine {
                id: nameLine
                height: 20
                room: root.lineRoom
                name: root.summary.name
                nameObjectName: "playerName-" + root.side
                ratingMark: ratingText
                Text {
                    id: ratingText
                    objectName: "playerRating-" + root.side
                    visible: root.summary.rating > 0 && !nameLine.ratingBelow
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.summary.rating > 0 ? "(" + root.summary.rating + ")" : ""
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
                Text {
                    id: flagText
                    objectName: "playerFlag-" + root.side
                    // The robot and the cap are drawn by the avatar, not written.
                    visible: text.length > 0 && text !== "\uD83E\uDD16" && text !== "\uD83C\uDF93"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.summary.flag
                    textFormat: Text.PlainText
                    font: DS.Font.body
                    color: DS.Palette.textPrimary
                }
                Item {
                    id: thinking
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
            // The pieces taken, one overlapping group per kind, then the material lead; what does
            // not fit is cut.
            Row {
                spacing: 6
                height: 18
                Text {
                    visible: nameLine.ratingBelow
                    anchors.verticalCenter: parent.verticalCenter
                    text: ratingText.text
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
                Item {
                    width: Math.max(0, root.width - 42 - 12 - (root.controller.hasTimeControl ? clock.width + 12 : 0)
                                    - (nameLine.ratingBelow ? ratingText.implicitWidth + 6 : 0))
                    height: 18
                    clip: true
                    Row {
                        objectName: "captured-" + root.side
                        height: 18
                        spacing: 4
                        Repeater {
                            model: root.groups
                            Item {
                                objectName: "capturedGroup"
                                required property var modelData
                                width: (modelData.count - 1) * 7 + 18
                                height: 18
                                Repeater {
                                    model: parent.modelData.count
                                    PieceView {
                                        required property int index
                                        x: index * 7
                                        width: 18; height: 18
                                        pieceColor: parent.modelData.color
                                        pieceKind: parent.modelData.kind
                                        // On a dark bar black pieces take the light rim of the dark board.
                                        theme: DS.Palette.dark ? BoardThemes.board("midnight") : root.theme
                                        pieceTheme: root.pieceTheme
                                    }
                                }
                            }
                        }
                        Text {
                            objectName: "materialLead-" + root.side
                            visible: root.lead > 0
                            leftPadding: 4
                            text: "+" + root.lead
                            font.family: DS.Font.caption.family
                            font.pixelSize: DS.Font.caption.pixelSize
                            font.weight: Font.Bold
                            color: DS.Palette.textSecondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }

    // The clock: green while it runs, red once a running side is under 20 seconds.
    Rectangle {
        id: clock
        objectName: "clock-" + root.side
        readonly property bool low: root.clockRunning && root.lowTime
        visible: root.controller.hasTimeControl
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(110, clockText.implicitWidth + 28)
        height: clockText.implicitHeight + 12
        radius: DS.Radius.medium
        border.width: 1
        border.color: DS.Palette.hairline
        // Only the switch between running and standing eases; falling under 20 seconds while
        // running turns red at once. The colours are worked out here from the sources, as the
        // bindings that derive from them may not have caught up yet.
        readonly property string look: (low ? "low" : root.clockRunning ? "running" : "standing") + DS.Palette.dark
        property bool shownRunning
        function follow(animated) {
            const running = root.clockRunning
            const red = running && root.lowTime
            fillFade.to = red ? DS.Palette.danger : running ? DS.Palette.accent : DS.Palette.surface
            inkFade.to = red ? "white" : running ? DS.Palette.forest : DS.Palette.textPrimary
            const ease = animated && !DS.Motion.reduced && running !== shownRunning
            shownRunning = running
            fade.stop()
            if (ease) {
                fade.start()
            } else {
                color = fillFade.to
                clockText.color = inkFade.to
            }
        }
        Component.onCompleted: follow(false)
        onLookChanged: follow(true)
        ParallelAnimation {
            id: fade
            ColorAnimation { id: fillFade; target: clock; property: "color"; duration: 200; easing.type: Easing.InOutQuad }
            ColorAnimation { id: inkFade; target: clockText; property: "color"; duration: 200; easing.type: Easing.InOutQuad }
        }
        Text {
            id: clockText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            objectName: "clockText-" + root.side
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: { root.controller.clock.white; root.controller.clock.black; return root.controller.clock.text(root.side) }
            font: DS.Font.figure
        }
    }
}
