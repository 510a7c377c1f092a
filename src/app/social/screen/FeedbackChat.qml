import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// One conversation as bubbles, newest at the bottom, and the composer. A message shows at once;
// until the server confirms it, it is marked as sending, and one written offline as not sent.
Item {
    id: root

    required property QtObject client
    property bool viewerIsAdmin: false
    readonly property alias controller: chat
    signal typing()
    signal send(string text)

    objectName: "feedbackChat"

    FeedbackChatController {
        id: chat
        client: root.client
        viewerIsAdmin: root.viewerIsAdmin
        onTyping: root.typing()
        onSendRequested: text => root.send(text)
        onLastMessageIDChanged: if (lastMessageID.length > 0) Qt.callLater(list.scrollToEnd)
    }

    ListView {
        id: list
        objectName: "feedbackMessages"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: errorLine.top
        clip: true
        spacing: 8
        topMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: DS.ScrollBar {}
        model: chat.rows
        // Opens at the newest message, also when the conversation arrives after the view.
        property int shownCount: 0
        onCountChanged: {
            if (shownCount === 0)
                Qt.callLater(toEnd)
            shownCount = count
        }
        Component.onCompleted: toEnd()
        // At the end, the view stays there while it or its rows change size (the window, the
        // composer's lines, the error line, bubbles laid out anew); the player scrolling away
        // leaves it.
        property bool followsEnd: true
        onMovementEnded: followsEnd = atYEnd
        function keepEnd() {
            if (followsEnd && !scroll.running && !moving)
                Qt.callLater(toEnd)
        }
        // Positioning builds the last row; its bottom margin comes into view too.
        function toEnd() {
            positionViewAtEnd()
            const last = itemAtIndex(count - 1)
            if (last)
                contentY = Math.max(contentY, last.y + last.height + bottomMargin - height)
        }
        onHeightChanged: keepEnd()
        onContentHeightChanged: keepEnd()

        // The bottom of the last message at the bottom of the view. The rows' heights are known
        // only once built, so the target is where positioning puts the view, and the end of the
        // animation positions again in case rows built on the way changed the estimate.
        function scrollToEnd() {
            scroll.stop()
            followsEnd = true
            const from = contentY
            toEnd()
            const to = contentY
            if (DS.Motion.reduced || Math.abs(to - from) < 1)
                return
            contentY = from
            scroll.from = from
            scroll.to = to
            scroll.start()
        }
        NumberAnimation {
            id: scroll
            target: list
            property: "contentY"
            duration: 250
            easing.type: Easing.OutQuad
            onFinished: list.toEnd()
        }

        delegate: Item {
            id: message
            required property var modelData
            objectName: "message-" + modelData.id
            width: list.width
            height: bubble.height

            Rectangle {
                id: bubble
                readonly property bool mine: message.modelData.mine
                x: mine ? parent.width - width - 16 : 16
                width: Math.min(stack.implicitWidth, parent.width - 32 - 48) + 26
                height: stack.implicitHeight + 18
                radius: 18
                color: mine ? DS.Palette.accent : DS.Palette.surface
                border.width: mine ? 0 : 1
                border.color: DS.Palette.hairline
                // The small corner sits at the bottom on the bubble's own side.
                Rectangle {
                    width: 18
                    height: 18
                    anchors.bottom: parent.bottom
                    anchors.left: bubble.mine ? undefined : parent.left
                    anchors.right: bubble.mine ? parent.right : undefined
                    radius: 5
                    color: bubble.color
                    border.width: bubble.border.width
                    border.color: bubble.border.color
                    z: -1
                }
                Rectangle {
                    // Hides the inner edge of the corner piece under the bubble's fill.
                    visible: !bubble.mine
                    x: 1
                    y: parent.height - 18
                    width: 17
                    height: 17
                    color: bubble.color
                }
                Column {
                    id: stack
                    x: 13
                    y: 9
                    spacing: 3
                    Row {
                        visible: message.modelData.adminBadge
                        spacing: 4
                        DS.Icon { name: "checkmark.seal.fill"; size: 11; color: DS.Palette.violet; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: "Admin"
                            font: DS.Font.make(false, 700, 11)
                            color: DS.Palette.violet
                        }
                    }
                    TextEdit {
                        width: Math.min(implicitWidth, list.width - 32 - 48)
                        text: message.modelData.text
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        font: DS.Font.make(false, 400, 15)
                        color: bubble.mine ? DS.Palette.forest : DS.Palette.textPrimary
                    }
                    Row {
                        anchors.right: bubble.mine ? parent.right : undefined
                        spacing: 4
                        Text {
                            text: message.modelData.timeLabel
                            textFormat: Text.PlainText
                            font: DS.Font.make(false, 500, 10.5)
                            color: bubble.mine ? DS.Palette.forest : DS.Palette.textSecondary
                            opacity: bubble.mine ? 0.65 : 1
                        }
                        DS.Icon {
                            objectName: "pendingMark"
                            visible: message.modelData.pending
                            anchors.verticalCenter: parent.verticalCenter
                            name: "clock"
                            size: 10
                            color: DS.Palette.forest
                            opacity: 0.65
                            Accessible.name: Lang.translate("Yuborilmoqda…")
                        }
                        // A pill of its own: red text would not read on the green bubble.
                        Rectangle {
                            objectName: "unsentMark"
                            visible: message.modelData.unsent
                            anchors.verticalCenter: parent.verticalCenter
                            width: unsentRow.implicitWidth + 10
                            height: unsentRow.implicitHeight + 4
                            radius: height / 2
                            color: DS.Palette.danger
                            Row {
                                id: unsentRow
                                anchors.centerIn: parent
                                spacing: 3
                                DS.Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "exclamationmark.triangle.fill"
                                    size: 10
                                    color: "white"
                                }
                                Text {
                                    text: Lang.translate("Yuborilmadi")
                                    font: DS.Font.make(false, 700, 10.5)
                                    color: "white"
                                }
                            }
                        }
                    }
                }
            }
        }

        Column {
            objectName: "feedbackEmpty"
            visible: chat.isEmpty
            parent: list
            anchors.centerIn: parent
            width: Math.min(list.width - 48, 420)
            spacing: 10
            DS.Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "bubble.left.and.text.bubble.right.fill"
                size: 34
                color: DS.Palette.violet
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Lang.translate("Fikringiz biz uchun muhim")
                font: DS.Font.headline
                color: DS.Palette.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Lang.translate("Taklif, xato yoki savolingizni yozing. Admin shu yerda javob beradi.")
                font: DS.Font.body
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }

    Text {
        id: errorLine
        objectName: "feedbackError"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottom: composer.top
        height: text.length > 0 ? implicitHeight + 4 : 0
        visible: text.length > 0
        text: chat.errorText
        textFormat: Text.PlainText
        font: DS.Font.caption
        color: DS.Palette.danger
        wrapMode: Text.Wrap
    }

    Rectangle {
        id: composer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(field.height, 42) + 18
        color: DS.Palette.surfaceSecondary

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: DS.Palette.hairline
        }
        Rectangle {
            id: fieldBox
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: sendButton.left
            anchors.rightMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            height: field.height
            radius: DS.Radius.large
            color: DS.Palette.surface
            border.width: 1
            border.color: DS.Palette.hairline

            TextArea {
                id: field
                objectName: "feedbackComposer"
                width: parent.width
                // One to five lines.
                height: Math.min(implicitHeight, 5 * 20 + topPadding + bottomPadding)
                leftPadding: 14
                rightPadding: 14
                topPadding: 10
                bottomPadding: 10
                background: null
                wrapMode: TextEdit.Wrap
                font: DS.Font.make(false, 400, 15)
                color: DS.Palette.textPrimary
                placeholderText: { Lang.revision; return chat.placeholder }
                Accessible.name: Lang.translate("Xabar")
                Accessible.description: placeholderText
                placeholderTextColor: DS.Palette.textSecondary
                text: chat.draft
                onTextChanged: if (text !== chat.draft) chat.draft = text
                // Tab moves on instead of typing a tab: the field is no trap for the keyboard.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                    chat.submit()
                }
            }
        }
        DS.PressScaleButton {
            id: sendButton
            objectName: "feedbackSend"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            width: 42
            height: 42
            enabled: chat.canSend
            opacity: 1
            Accessible.name: Lang.translate("Yuborish")
            onClicked: chat.submit()
            contentItem: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: 21
                    color: chat.canSend ? DS.Palette.accent : DS.Palette.surfaceTertiary
                    // Idle, the arrow takes the secondary ink: dark green vanished on the dark grey.
                    DS.Icon { anchors.centerIn: parent; name: "arrow.up"; size: 17; color: chat.canSend ? DS.Palette.forest : DS.Palette.textSecondary }
                }
            }
        }
    }
}
