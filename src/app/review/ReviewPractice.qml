import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// Replaying the user's mistakes: the mistake, what to find, reveal, next; then the summary.
Column {
    id: root

    required property GameReviewController controller
    readonly property var practice: controller.practice
    // PracticeStatus: 3 wrong, 4 right, 6 finished.
    readonly property bool finished: controller.practiceStatus === 6

    objectName: "reviewPractice"
    spacing: 10

    Row {
        width: root.width
        spacing: 10
        visible: !root.finished
        ClassificationBadge {
            classification: root.practice.classification || ""
            size: 26
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: parent.width - 90
            text: root.practice.played || ""
            textFormat: Text.PlainText
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.practice.counter || ""
            font: DS.Font.caption
            color: DS.Palette.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Text {
        objectName: "reviewPracticeStatus"
        width: root.width
        text: root.finished ? (root.practice.summary || "") : (root.practice.status || "")
        textFormat: Text.PlainText
        font: DS.Font.body
        wrapMode: Text.Wrap
        color: root.controller.practiceStatus === 4 ? DS.Palette.success
             : root.controller.practiceStatus === 3 ? DS.Palette.danger : DS.Palette.textPrimary
    }
    Row {
        spacing: 8
        DS.SecondaryButton {
            objectName: "reviewReveal"
            visible: !root.finished
            enabled: root.practice.canReveal === true
            text: Lang.translate("Yechimni ko'rsatish")
            onClicked: root.controller.revealSolution()
        }
        DS.PrimaryButton {
            objectName: "reviewNextRetry"
            visible: !root.finished
            text: root.practice.nextTitle || ""
            onClicked: root.controller.nextRetry()
        }
        DS.PrimaryButton {
            objectName: "reviewClosePractice"
            text: Lang.translate("Tahlilga qaytish")
            visible: root.finished
            onClicked: root.controller.closeRetry()
        }
        DS.SecondaryButton {
            visible: !root.finished
            text: Lang.translate("Yopish")
            onClicked: root.controller.closeRetry()
        }
    }
}
