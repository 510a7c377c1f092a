import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The shown move: its badge, the move, what its class means (named once), the score, the better
// move and, for a sacrifice, why it shines.
Column {
    id: root

    required property GameReviewController controller
    readonly property var move: controller.currentMove
    readonly property bool hasMove: move.ply !== undefined

    objectName: "reviewMoveDetails"
    spacing: 8

    Text {
        width: root.width
        visible: !root.hasMove
        text: root.controller.reviewed ? Lang.translate("Boshlang'ich pozitsiya") : root.controller.movesToReviewText
        textFormat: Text.PlainText
        font: DS.Font.bodyEmphasis
        color: DS.Palette.textPrimary
        wrapMode: Text.Wrap
    }
    Item {
        width: root.width
        height: Math.max(28, texts.height)
        visible: root.hasMove
        DS.ClassificationBadge {
            id: badge
            classification: root.move.classification !== undefined ? root.move.classification : ""
            size: 28
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            id: texts
            x: badge.width + 10
            width: parent.width - x - score.width - 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                objectName: "reviewMoveTitle"
                width: parent.width
                text: root.move.moveText || ""
                textFormat: Text.PlainText
                font: DS.Font.make(true, 700, 17)
                color: DS.Palette.textPrimary
                elide: Text.ElideRight
            }
            Text {
                objectName: "reviewMoveDetail"
                width: parent.width
                text: root.move.detail || ""
                textFormat: Text.PlainText
                font: DS.Font.make(false, 600, 12)
                color: root.move.classification !== undefined ? DS.ClassificationStyles.of(root.move.classification).color
                                                              : DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Text {
            id: score
            objectName: "reviewMoveScore"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.move.score || ""
            textFormat: Text.PlainText
            font: DS.Font.make(true, 700, 13)
            color: DS.Palette.textSecondary
        }
    }
    Row {
        visible: (root.move.bestLine || "").length > 0
        width: root.width
        spacing: 6
        DS.ClassificationBadge { id: bestBadge; classification: "best"; size: 16; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "reviewBestLine"
            width: parent.width - bestBadge.width - 6
            text: root.move.bestLine || ""
            textFormat: Text.PlainText
            font: DS.Font.make(false, 600, 12)
            color: DS.Palette.textPrimary
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Column {
        width: root.width
        visible: (root.move.brilliance || []).length > 0
        topPadding: 4
        spacing: 2
        Repeater {
            model: root.move.brilliance || []
            Text {
                required property var modelData
                width: root.width
                text: modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: modelData.style === 0 ? DS.Font.make(false, 700, 12) : DS.Font.caption
                color: modelData.style === 0 && modelData.color.valid !== false ? modelData.color
                     : modelData.style === 2 ? DS.Palette.textSecondary : DS.Palette.textPrimary
            }
        }
    }
}
