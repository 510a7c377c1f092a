import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// One tier: its medallion, name, level and what it takes to get there.
DS.ModalCard {
    id: root

    required property LeagueScreenModel model
    property int tier: 0
    readonly property var sheet: root.model.tierSheet(root.tier)
    signal dismissed()
    dismissable: true
    onDismissRequested: dismissed()

    objectName: "tierSheet"
    cardWidth: 440

    Column {
        width: Math.min(root.cardWidth, root.width - 32) - 44
        spacing: 16
        topPadding: 6
        bottomPadding: 6
        DS.LeagueMedallion { anchors.horizontalCenter: parent.horizontalCenter; tier: root.tier; size: 120 }
        Text {
            objectName: "tierSheetTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.sheet.title
            font: DS.Font.title
            color: DS.LeagueStyle.color(root.tier)
        }
        Text {
            objectName: "tierSheetLevel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.sheet.level
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textSecondary
        }
        Text {
            objectName: "tierSheetDescription"
            width: parent.width
            text: root.sheet.description
            font: DS.Font.body
            color: DS.Palette.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        DS.PrimaryButton {
            objectName: "tierSheetDone"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(280, parent.width)
            text: Lang.translate("Tushunarli")
            onClicked: root.dismissed()
        }
    }
}
