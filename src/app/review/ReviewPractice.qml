import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Replaying the user's mistakes: the mistake, what to find, reveal, skip or next; then the summary.
// Every row keeps to the card's width: titles and buttons wrap rather than run past its edge.
Column {
    id: root

    required property GameReviewController controller
    readonly property var practice: controller.practice
    // PracticeStatus: 1 asking, 2 checking, 3 wrong, 4 right, 5 revealed, 6 finished.
    readonly property int status: controller.practiceStatus
    readonly property bool finished: status === 6
    readonly property bool answered: status === 4 || status === 5
    readonly property color wrongColor: DS.ClassificationStyles.of("mistake").color
    readonly property color rightColor: DS.ClassificationStyles.of("best").color

    objectName: "reviewPractice"
    spacing: 10

    // A button whose title wraps onto a second line instead of leaving the button.
    component WrappingButton: DS.SecondaryButton {
        id: button
        implicitHeight: Math.max(44, title.implicitHeight + 16)
        contentItem: Text {
            id: title
            text: button.text
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: DS.Font.make(true, 600, 15)
            color: DS.Palette.textPrimary
        }
        background: Rectangle {
            radius: 12
            color: button.pressed ? DS.Palette.surfaceTertiary : DS.Palette.surfaceSecondary
            border.width: 1
            border.color: DS.Palette.hairline
        }
    }

    Item {
        width: root.width
        height: Math.max(26, heading.height)
        visible: !root.finished
        DS.ClassificationBadge {
            id: badge
            classification: root.practice.classification || ""
            size: 26
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            id: heading
            x: badge.width + 10
            width: parent.width - x - counter.width - 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                objectName: "reviewPracticeTitle"
                width: parent.width
                text: Lang.translate("Yaxshiroq yurishni toping")
                font: DS.Font.headline
                color: DS.Palette.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: root.practice.played || ""
                textFormat: Text.PlainText
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Text {
            id: counter
            objectName: "reviewPracticeCounter"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.practice.counter || ""
            textFormat: Text.PlainText
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textSecondary
        }
    }

    // The status line: the question, the check under way, or the verdict with its symbol.
    Item {
        width: root.width
        height: Math.max(statusText.height, 18)
        visible: !root.finished
        DS.ChessLoader {
            id: loader
            visible: root.status === 2
            size: 16
            tint: DS.Palette.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        DS.Icon {
            id: verdictIcon
            visible: root.status >= 3 && root.status <= 5
            size: 18
            name: root.status === 3 ? "xmark.circle.fill" : root.status === 4 ? "checkmark.circle.fill" : "lightbulb.fill"
            color: root.status === 3 ? root.wrongColor : root.rightColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: statusText
            objectName: "reviewPracticeStatus"
            x: loader.visible ? loader.width + 8 : verdictIcon.visible ? verdictIcon.width + 8 : 0
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            text: root.practice.status || ""
            textFormat: Text.PlainText
            font: root.status >= 3 ? DS.Font.bodyEmphasis : DS.Font.body
            color: root.status === 3 ? root.wrongColor : root.answered ? root.rightColor : DS.Palette.textPrimary
            wrapMode: Text.Wrap
        }
    }

    Row {
        id: actions
        objectName: "reviewPracticeActions"
        width: root.width
        spacing: 8
        visible: !root.finished
        readonly property int shared: root.answered ? 1 : 2
        readonly property real buttonWidth: (width - closeButton.width - shared * spacing) / shared
        readonly property real rowHeight: Math.max(reveal.visible ? reveal.implicitHeight : 0,
                                                   skip.visible ? skip.implicitHeight : 0,
                                                   44)
        WrappingButton {
            id: reveal
            objectName: "reviewReveal"
            visible: !root.answered
            width: actions.buttonWidth
            height: actions.rowHeight
            enabled: root.practice.canReveal === true
            text: Lang.translate("Yechimni ko'rsatish")
            onClicked: root.controller.revealSolution()
        }
        WrappingButton {
            id: skip
            objectName: "reviewSkip"
            visible: !root.answered
            width: actions.buttonWidth
            height: actions.rowHeight
            text: Lang.translate("O'tkazish")
            onClicked: root.controller.nextRetry()
        }
        DS.PrimaryButton {
            id: next
            objectName: "reviewNextRetry"
            visible: root.answered
            width: actions.buttonWidth
            height: actions.rowHeight
            text: root.practice.nextTitle || ""
            onClicked: root.controller.nextRetry()
        }
        DS.SecondaryButton {
            id: closeButton
            objectName: "reviewClosePractice"
            width: 48
            height: actions.rowHeight
            iconName: "xmark"
            onClicked: root.controller.closeRetry()
            Accessible.name: Lang.translate("Mashqni yopish")
        }
    }

    // The summary once every mistake was tried.
    Row {
        visible: root.finished
        width: root.width
        spacing: 8
        DS.Icon { id: flag; name: "flag.checkered"; size: 18; color: DS.Palette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "reviewPracticeDone"
            width: parent.width - flag.width - 8
            text: Lang.translate("Mashq tugadi")
            font: DS.Font.headline
            color: DS.Palette.textPrimary
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Text {
        objectName: "reviewPracticeSummary"
        visible: root.finished
        width: root.width
        text: root.practice.summary || ""
        textFormat: Text.PlainText
        font: DS.Font.body
        color: DS.Palette.textSecondary
        wrapMode: Text.Wrap
    }
    DS.PrimaryButton {
        objectName: "reviewBackToReview"
        visible: root.finished
        width: root.width
        text: Lang.translate("Tahlilga qaytish")
        onClicked: root.controller.closeRetry()
    }
}
