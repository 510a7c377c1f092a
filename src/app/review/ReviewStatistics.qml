import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// Accuracy, performance rating, phase grades and the count of every class, White beside Black.
Column {
    id: root

    required property GameReviewController controller
    readonly property var stats: controller.statistics

    objectName: "reviewStatistics"
    spacing: 6

    component StatRow: Row {
        id: row
        property string label
        property string white
        property string black
        property string classification
        width: root.width
        height: 26
        ClassificationBadge {
            classification: row.classification
            size: 18
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: row.width - 120 - (row.classification.length > 0 ? 18 : 0)
            leftPadding: row.classification.length > 0 ? 8 : 0
            text: row.label
            font: DS.Font.body
            color: DS.Palette.textSecondary
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
        Text { width: 60; horizontalAlignment: Text.AlignHCenter; text: row.white; textFormat: Text.PlainText; font: DS.Font.bodyEmphasis; color: DS.Palette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
        Text { width: 60; horizontalAlignment: Text.AlignHCenter; text: row.black; textFormat: Text.PlainText; font: DS.Font.bodyEmphasis; color: DS.Palette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
    }

    Row {
        width: root.width
        Item { width: root.width - 120; height: 1 }
        Text { width: 60; horizontalAlignment: Text.AlignHCenter; text: Lang.translate("Oq"); font: DS.Font.caption; color: DS.Palette.textSecondary }
        Text { width: 60; horizontalAlignment: Text.AlignHCenter; text: Lang.translate("Qora"); font: DS.Font.caption; color: DS.Palette.textSecondary }
    }
    StatRow { label: Lang.translate("Aniqlik"); white: root.controller.whiteAccuracyText; black: root.controller.blackAccuracyText }
    StatRow { label: Lang.translate("Performans Elo"); white: root.stats.whiteRating !== undefined ? root.stats.whiteRating : ""; black: root.stats.blackRating !== undefined ? root.stats.blackRating : "" }
    Repeater {
        model: root.stats.counts !== undefined ? root.stats.counts : []
        StatRow {
            required property var modelData
            classification: modelData.classification
            label: modelData.title
            white: String(modelData.white)
            black: String(modelData.black)
        }
    }
    Repeater {
        model: root.stats.phases !== undefined ? root.stats.phases : []
        Row {
            id: phaseRow
            required property var modelData
            width: root.width
            height: 26
            Text { width: root.width - 120; text: phaseRow.modelData.label; font: DS.Font.body; color: DS.Palette.textSecondary; anchors.verticalCenter: parent.verticalCenter }
            Item {
                width: 60; height: 26
                ClassificationBadge { anchors.centerIn: parent; classification: phaseRow.modelData.white.grade; size: 20 }
                ToolTipArea { text: phaseRow.modelData.white.help }
            }
            Item {
                width: 60; height: 26
                ClassificationBadge { anchors.centerIn: parent; classification: phaseRow.modelData.black.grade; size: 20 }
                ToolTipArea { text: phaseRow.modelData.black.help }
            }
        }
    }

    component ToolTipArea: Item {
        property string text
        anchors.fill: parent
        Accessible.name: text
    }
}
