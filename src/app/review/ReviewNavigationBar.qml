import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// First, previous, next, last and the next key moment.
Row {
    id: root

    required property GameReviewController controller
    property bool compact: false
    // Regular layout: the room the bar may take; its step buttons give way (the key-moment
    // button keeps its size) when a long label would push the bar past it.
    property real maxWidth: Infinity
    readonly property real stepWidth: compact ? Math.max(40, (width - keyMoment.width - 4 * spacing) / 4)
                                              : Math.max(32, Math.min(46, (maxWidth - keyMoment.width - 4 * spacing) / 4))

    spacing: 8

    component StepButton: DS.SecondaryButton {
        id: step
        property string symbol
        width: root.stepWidth
        contentItem: Item {
            DS.Icon { anchors.centerIn: parent; name: step.symbol; size: 16; color: DS.Palette.textPrimary }
        }
    }

    StepButton { objectName: "reviewStart"; symbol: "backward.end.fill"; enabled: root.controller.canStepBackward; onClicked: root.controller.goToStart(); Accessible.name: Lang.translate("Boshiga") }
    StepButton { objectName: "reviewBack"; symbol: "chevron.left"; enabled: root.controller.canStepBackward; onClicked: root.controller.stepBackward(); Accessible.name: Lang.translate("Oldingi yurish") }
    StepButton { objectName: "reviewForward"; symbol: "chevron.right"; enabled: root.controller.canStepForward; onClicked: root.controller.stepForward(); Accessible.name: Lang.translate("Keyingi yurish") }
    StepButton { objectName: "reviewEnd"; symbol: "forward.end.fill"; enabled: root.controller.canStepForward; onClicked: root.controller.goToEnd(); Accessible.name: Lang.translate("Oxiriga") }
    DS.SecondaryButton {
        id: keyMoment
        objectName: "reviewKeyMoment"
        width: keyMomentRow.implicitWidth + 24
        onClicked: root.controller.nextKeyMoment()
        Accessible.name: Lang.translate("Muhim lahza")
        Accessible.description: Lang.translate("Keyingi Brilliant, Ajoyib yoki xato yurish")
        contentItem: Item {
            Row {
                id: keyMomentRow
                anchors.centerIn: parent
                spacing: 6
                DS.Icon { name: "sparkles"; size: 15; color: DS.Palette.cyan; anchors.verticalCenter: parent.verticalCenter }
                Text { text: Lang.translate("Muhim lahza"); font: DS.Font.bodyEmphasis; color: DS.Palette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
}
