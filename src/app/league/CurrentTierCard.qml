import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The player's tier: ring, medallion, name and level, crowns, the next goal, then play or register.
DS.Card {
    id: root

    required property LeagueScreenModel model
    readonly property LeaguePageController page: model.page

    // The play or register button, which the page keeps in view when it scrolls by itself.
    readonly property Item primaryButton: primary
    // The page's height below the card's top. In a window too short for the full ring, the ring
    // gives up what the action needs to stand whole above the page's foot, down to a floor.
    property real room: Infinity
    readonly property real fullRing: 228
    readonly property real ringSide: Math.max(148, Math.min(fullRing,
        room - 2 * padding - 6 - 2 * column.spacing - texts.implicitHeight - primary.height))
    readonly property real ringScale: ringSide / fullRing

    objectName: "currentTierCard"
    padding: 22
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: root.width - 2 * root.padding
        spacing: 16

        Item {
            width: parent.width
            height: root.ringSide + 6
            LeagueRing {
                objectName: "tierRing"
                y: 6
                width: root.ringSide
                height: root.ringSide
                anchors.horizontalCenter: parent.horizontalCenter
                model: root.model
                tier: root.page.tier
                progress: root.page.progress
                lineWidth: 11 * root.ringScale
            }
            Column {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 3
                spacing: 6
                DS.LeagueMedallion {
                    anchors.horizontalCenter: parent.horizontalCenter
                    tier: root.page.tier
                    size: 132 * root.ringScale
                    locked: !root.page.hasLeague
                }
                Text {
                    objectName: "progressFigure"
                    // Counts through the figures to a new progress; at once with reduced motion.
                    property real shown: root.page.progress
                    Behavior on shown {
                        enabled: !DS.Motion.reduced
                        NumberAnimation { duration: 600; easing.type: Easing.OutCubic }
                    }
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.page.hasLeague
                    text: Math.round(shown) + " / 10"
                    textFormat: Text.PlainText
                    font: DS.Font.make(true, 700, 20)
                    color: DS.Palette.textPrimary
                }
            }
            Rectangle {
                objectName: "lockBadge"
                visible: !root.page.hasLeague
                width: 46 * root.ringScale
                height: width
                radius: width / 2
                color: DS.Palette.navy
                x: parent.width / 2 + 62 * root.ringScale - width / 2
                y: parent.height / 2 + 3 + 58 * root.ringScale - height / 2
                DS.Icon { anchors.centerIn: parent; name: "lock.fill"; size: 20 * root.ringScale; color: "white" }
            }
        }

        Column {
            id: texts
            width: parent.width
            spacing: 6
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Text {
                    objectName: "tierName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: DS.LeagueStyle.title(root.page.tier).toUpperCase()
                    font: DS.Font.tracked(DS.Font.make(true, 800, 15), 1.4)
                    color: DS.LeagueStyle.color(root.page.tier)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "·"
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textSecondary
                }
                Text {
                    objectName: "tierLevel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: DS.LeagueStyle.level(root.page.tier)
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textSecondary
                }
                Row {
                    objectName: "crowns"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.page.crowns >= 1
                    spacing: 4
                    DS.Icon { anchors.verticalCenter: parent.verticalCenter; name: "crown.fill"; size: 15; color: DS.Palette.gold }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: String(root.page.crowns)
                        font: DS.Font.bodyEmphasis
                        color: DS.Palette.gold
                    }
                }
            }
            Text {
                objectName: "tierCaption"
                width: parent.width
                text: root.page.caption
                font: DS.Font.body
                color: DS.Palette.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        DS.PrimaryButton {
            id: primary
            objectName: "leaguePrimary"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(380, parent.width)
            large: true
            text: root.page.hasLeague ? root.page.playLabel : Lang.translate("Ro'yxatdan o'tish")
            iconName: root.page.hasLeague ? "bolt.shield.fill" : "person.crop.circle.badge.plus"
            tint: root.page.hasLeague && root.page.tier > 0 ? DS.LeagueStyle.color(root.page.tier) : DS.Palette.accent
            onClicked: root.page.primaryAction()
        }
        // The time chips on one row where they fit; otherwise in rows of equal chips, so that no
        // chip, the chosen one least, is ever cut at the card's edge.
        Grid {
            id: chips
            objectName: "leagueChips"
            visible: root.page.hasLeague
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            readonly property real room: parent.width
            readonly property int count: root.page.chipLabels.length
            readonly property real widest: {
                let widest = 0
                for (let i = 0; i < chipRepeater.count; ++i) {
                    const chip = chipRepeater.itemAt(i)
                    if (chip)
                        widest = Math.max(widest, chip.implicitWidth)
                }
                return widest
            }
            readonly property real rowWidth: {
                let total = 0
                for (let i = 0; i < chipRepeater.count; ++i) {
                    const chip = chipRepeater.itemAt(i)
                    if (chip)
                        total += chip.implicitWidth
                }
                return total + Math.max(0, count - 1) * spacing
            }
            readonly property bool oneRow: rowWidth <= room
            // As many to a row as fit, then spread evenly over the rows.
            readonly property int perRow: {
                const fit = Math.max(1, Math.floor((room + spacing) / (widest + spacing)))
                return Math.ceil(count / Math.ceil(count / fit))
            }
            columns: oneRow ? Math.max(1, count) : perRow
            Repeater {
                id: chipRepeater
                model: root.page.chipLabels
                DS.TimeChip {
                    required property string modelData
                    width: chips.oneRow ? implicitWidth : (chips.room - (chips.perRow - 1) * chips.spacing) / chips.perRow
                    label: modelData
                    selected: modelData === root.page.timeLabel
                    onClicked: root.page.chooseTime(modelData)
                }
            }
        }
    }
}
