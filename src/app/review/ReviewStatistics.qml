import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The two players side by side: their pictures, the rating their play was worth, a grade for each
// phase ("—" for one not reached) and how many moves of each class each played, coloured by class
// and dimmed at zero. Every row ends at the same trailing edge.
Column {
    id: root

    required property GameReviewController controller
    readonly property var stats: controller.statistics
    readonly property real gap: 30
    // The columns are the players' pictures: a reader hears whose figure it is.
    function whose(side, what) {
        return (controller.player(side).name || "") + ": " + what
    }

    objectName: "reviewStatistics"
    spacing: 7

    // A row: its label at the leading edge, then White's cell, the middle column and Black's cell.
    component TableRow: Item {
        id: row
        property string label
        property font labelFont: DS.Font.body
        property color labelColor: DS.Palette.textSecondary
        property real cellWidth: 64
        default property alias cells: cellRow.data
        width: root.width
        height: Math.max(26, cellRow.height)
        Text {
            width: parent.width - cellRow.width - 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            font: row.labelFont
            color: row.labelColor
            elide: Text.ElideRight
        }
        Row {
            id: cellRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    component Spacer: Item { width: root.gap; height: 1 }
    component Figure: Text {
        property real cellWidth: 64
        property int side: 0
        Accessible.role: Accessible.StaticText
        Accessible.name: root.whose(side, text)
        width: cellWidth
        height: 26
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
    }

    TableRow {
        objectName: "reviewStatsHeader"
        Item { width: 40; height: 26; DS.Avatar { anchors.centerIn: parent; size: 26; player: root.controller.player(0) } }
        Spacer {}
        Item { width: 40; height: 26; DS.Avatar { anchors.centerIn: parent; size: 26; player: root.controller.player(1) } }
    }
    TableRow {
        label: Lang.translate("Performans Elo")
        labelFont: DS.Font.bodyEmphasis
        labelColor: DS.Palette.textPrimary
        Figure { side: 0; objectName: "reviewRating-0"; text: root.stats.whiteRating || ""; font: DS.Font.make(true, 900, 15); color: DS.Palette.textPrimary }
        Spacer {}
        Figure { side: 1; objectName: "reviewRating-1"; text: root.stats.blackRating || ""; font: DS.Font.make(true, 900, 15); color: DS.Palette.textPrimary }
    }
    Repeater {
        model: root.stats.phases !== undefined ? root.stats.phases : []
        TableRow {
            id: phaseRow
            required property var modelData
            objectName: "reviewPhase-" + index
            required property int index
            label: modelData.label
            PhaseCell { side: 0; objectName: "reviewPhaseCell-" + phaseRow.index + "-0"; cell: phaseRow.modelData.white }
            Spacer {}
            PhaseCell { side: 1; objectName: "reviewPhaseCell-" + phaseRow.index + "-1"; cell: phaseRow.modelData.black }
        }
    }
    Item {
        width: root.width
        height: 5
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: DS.Palette.hairline }
    }
    Repeater {
        model: root.stats.counts !== undefined ? root.stats.counts : []
        TableRow {
            id: countRow
            required property var modelData
            readonly property color tint: DS.ClassificationStyles.of(modelData.classification).color
            label: modelData.title
            labelFont: DS.Font.bodyEmphasis
            labelColor: DS.Palette.textPrimary
            CountCell { side: 0; count: countRow.modelData.white; tint: countRow.tint; objectName: "reviewCount-" + countRow.modelData.classification + "-0" }
            Item {
                width: root.gap
                height: 26
                DS.ClassificationBadge { anchors.centerIn: parent; classification: countRow.modelData.classification; size: 22 }
            }
            CountCell { side: 1; count: countRow.modelData.black; tint: countRow.tint; objectName: "reviewCount-" + countRow.modelData.classification + "-1" }
        }
    }

    component PhaseCell: Item {
        id: phase
        property var cell: ({})
        property int side: 0
        readonly property bool reached: (cell.grade || "").length > 0
        width: 64
        height: 26
        DS.ClassificationBadge { anchors.centerIn: parent; visible: phase.reached; classification: phase.cell.grade || ""; size: 20 }
        Text {
            anchors.centerIn: parent
            visible: !phase.reached
            text: "—"
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
        Accessible.role: Accessible.StaticText
        Accessible.name: root.whose(side, phase.cell.help || "—")
    }
    component CountCell: Text {
        property int count: 0
        property int side: 0
        property color tint
        Accessible.role: Accessible.StaticText
        Accessible.name: root.whose(side, text)
        width: 40
        height: 26
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: count.toLocaleString(Qt.locale(), "f", 0)
        font: DS.Font.make(true, 700, 15)
        color: count !== 0 ? tint : Qt.rgba(DS.Palette.textSecondary.r, DS.Palette.textSecondary.g, DS.Palette.textSecondary.b, 0.6)
    }
}
