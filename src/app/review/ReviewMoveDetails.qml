import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// The shown move: its badge, title, score, what it means, the better move and why it shines.
Column {
    id: root

    required property GameReviewController controller
    readonly property var move: controller.currentMove

    objectName: "reviewMoveDetails"
    spacing: 6

    Row {
        spacing: 10
        visible: root.move.ply !== undefined
        ClassificationBadge {
            classification: root.move.classification !== undefined ? root.move.classification : ""
            size: 30
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "reviewMoveTitle"
                text: (root.move.moveText || "") + "  " + (root.move.title || "")
                textFormat: Text.PlainText
                font: DS.Font.headline
                color: root.move.classification !== undefined ? ClassificationStyles.of(root.move.classification).color : DS.Palette.textPrimary
            }
            Text { text: root.move.score || ""; textFormat: Text.PlainText; font: DS.Font.caption; color: DS.Palette.textSecondary }
        }
    }
    Text {
        width: root.width
        visible: root.move.ply === undefined
        text: root.controller.reviewed ? Lang.translate("Boshlang'ich pozitsiya") : root.controller.movesToReviewText
        textFormat: Text.PlainText
        font: DS.Font.body
        color: DS.Palette.textSecondary
        wrapMode: Text.Wrap
    }
    Text {
        width: root.width
        visible: text.length > 0
        text: root.move.detail || ""
        textFormat: Text.PlainText
        font: DS.Font.body
        color: DS.Palette.textSecondary
        wrapMode: Text.Wrap
    }
    Text {
        width: root.width
        visible: text.length > 0
        text: root.move.bestLine || ""
        textFormat: Text.PlainText
        font: DS.Font.bodyEmphasis
        color: DS.Palette.success
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.move.brilliance || []
        Text {
            required property var modelData
            width: root.width
            text: modelData.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: modelData.style === 0 ? DS.Font.bodyEmphasis : DS.Font.body
            color: modelData.style === 0 && modelData.color.valid !== false ? modelData.color
                 : modelData.style === 2 ? DS.Palette.textSecondary : DS.Palette.textPrimary
        }
    }
}
