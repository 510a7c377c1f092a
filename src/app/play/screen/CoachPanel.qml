import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The live coach: who it is, whether it is thinking, the hint on request, and the whole
// conversation, newest last, with a take-back where the coach offers one.
DS.Card {
    id: root

    required property QtObject game
    readonly property QtObject coach: game ? game.coach : null
    readonly property var messages: coach ? coach.messages : []

    objectName: "coachPanel"
    padding: 0
    implicitHeight: column.implicitHeight
    property real messagesHeight: 170
    readonly property real firstMessageHeight: bubbleRepeater.count > 0 && bubbleRepeater.itemAt(0) ? bubbleRepeater.itemAt(0).height : 0
    // A few lines, and never less than the first message whole.
    readonly property real minimumMessagesHeight: Math.max(96, firstMessageHeight + 24)
    // Where nothing more fits: the first message whole under the list's top margin; the rest scrolls.
    readonly property real leastMessagesHeight: Math.max(48, firstMessageHeight + 12)
    readonly property real headerHeight: headerItem.height
    // The header and a few lines of the conversation.
    readonly property real minimumHeight: headerHeight + 1 + minimumMessagesHeight

    function toneColor(tone) {
        return [DS.Palette.success, DS.Palette.cyan, DS.Palette.orange, DS.Palette.gold][tone] || DS.Palette.cyan
    }

    Column {
        id: column
        width: parent.width

        Item {
            id: headerItem
            width: parent.width
            height: header.height + 24
            Row {
                id: header
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10
                DS.Avatar {
                    id: avatar
                    anchors.verticalCenter: parent.verticalCenter
                    player: { root.game.moveCount; return root.game.playerSummaryValue(1 - root.game.userColor) }
                    size: 32
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: header.width - avatar.width - 18 - hint.width - 3 * header.spacing
                    Text {
                        objectName: "coachName"
                        width: parent.width
                        elide: Text.ElideRight
                        text: root.coach ? root.coach.name : ""
                        textFormat: Text.PlainText
                        font: DS.Font.bodyEmphasis
                        color: DS.Palette.textPrimary
                    }
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: root.coach ? root.coach.title : ""
                        textFormat: Text.PlainText
                        font: DS.Font.caption
                        color: DS.Palette.textSecondary
                    }
                }
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    DS.ChessLoader {
                        objectName: "coachThinking"
                        anchors.centerIn: parent
                        size: 16
                        opacity: root.coach !== null && root.coach.isThinking ? 1 : 0
                    }
                }
                DS.PressScaleButton {
                    id: hint
                    objectName: "hintButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: root.game.canRequestHint
                    opacity: enabled ? 1 : 0.45
                    width: hintLabel.implicitWidth + 20
                    height: hintLabel.implicitHeight + 12
                    text: Lang.translate("Maslahat")
                    background: Rectangle {
                        radius: height / 2
                        color: Qt.rgba(DS.Palette.gold.r, DS.Palette.gold.g, DS.Palette.gold.b, 0.14)
                    }
                    contentItem: Item {
                        Row {
                            id: hintLabel
                            anchors.centerIn: parent
                            spacing: 4
                            DS.Icon { anchors.verticalCenter: parent.verticalCenter; name: "lightbulb"; size: 13; color: DS.Palette.gold }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: hint.text
                                font: DS.Font.make(false, Font.Bold, DS.Font.caption.pixelSize)
                                color: DS.Palette.gold
                            }
                        }
                    }
                    onClicked: root.game.requestCoachHint()
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }

        Flickable {
            id: scroller
            objectName: "coachMessages"
            width: parent.width
            height: root.messagesHeight
            contentWidth: width
            contentHeight: bubbles.height + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: DS.ScrollBar {}

            // A new message comes into view, and stays there while it grows (an offered take-back)
            // or the list is made lower; the panel opens where it was, at the top, and a scroll by
            // the player stops the following until the next message.
            // A plain value, set once: bound to the count it would update before the handler
            // below compares it, and no new message would be followed.
            property int shown: -1
            Component.onCompleted: shown = root.messages.length
            property bool following: false
            Connections {
                target: root
                function onMessagesChanged() {
                    if (root.messages.length !== scroller.shown && root.messages.length > 0) {
                        scroller.following = true
                        Qt.callLater(scroller.toEnd)
                    }
                    scroller.shown = root.messages.length
                }
            }
            onMovementStarted: following = false
            onContentHeightChanged: if (following) Qt.callLater(toEnd)
            onHeightChanged: if (following) Qt.callLater(toEnd)
            function toEnd() {
                const end = Math.max(0, contentHeight - height)
                if (DS.Motion.reduced) {
                    contentY = end
                } else if (!follow.running || follow.to !== end) {
                    follow.stop()
                    follow.from = contentY
                    follow.to = end
                    follow.start()
                }
            }
            NumberAnimation { id: follow; target: scroller; property: "contentY"; duration: 250; easing.type: Easing.InOutQuad }

            Column {
                id: bubbles
                x: 12
                y: 12
                width: scroller.width - 24
                spacing: 8
                Repeater {
                    id: bubbleRepeater
                    model: root.messages
                    Rectangle {
                        id: bubble
                        objectName: "coachBubble"
                        required property var modelData
                        readonly property color tone: root.toneColor(modelData.tone)
                        width: bubbles.width
                        height: bubbleContent.implicitHeight + 20
                        radius: DS.Radius.medium
                        color: Qt.rgba(tone.r, tone.g, tone.b, 0.14)
                        Rectangle {
                            x: 0
                            y: 8
                            width: 3
                            height: parent.height - 16
                            radius: 2
                            color: bubble.tone
                        }
                        Column {
                            id: bubbleContent
                            x: 10
                            y: 10
                            width: parent.width - 20
                            spacing: 8
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: bubble.modelData.text
                                textFormat: Text.PlainText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                font: DS.Font.make(false, Font.Normal, 13)
                                color: DS.Palette.textPrimary
                            }
                            DS.PressScaleButton {
                                id: takeBack
                                objectName: "coachTakeBack"
                                visible: root.game.takeBackOfferId === bubble.modelData.id
                                width: takeBackLabel.implicitWidth
                                height: takeBackLabel.implicitHeight
                                text: Lang.translate("Orqaga qaytarish")
                                background: Item {}
                                contentItem: Item {
                                    Row {
                                        id: takeBackLabel
                                        spacing: 4
                                        DS.Icon { anchors.verticalCenter: parent.verticalCenter; name: "arrow.uturn.backward"; size: 12; color: DS.Palette.accent }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: takeBack.text
                                            font: DS.Font.make(false, Font.Bold, DS.Font.caption.pixelSize)
                                            color: DS.Palette.accent
                                        }
                                    }
                                }
                                onClicked: root.game.takeBack()
                            }
                        }
                    }
                }
            }
        }
    }
}
