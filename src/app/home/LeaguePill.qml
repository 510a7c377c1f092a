import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The league standing in a capsule: the tier's badge and "Ot · 4/10", or "Liga" without league data.
DS.PressScaleButton {
    id: root

    required property HomeController home

    objectName: "leaguePill"
    implicitWidth: row.implicitWidth + 6 + 12
    implicitHeight: 34
    Accessible.name: Lang.translate("Liga")

    background: Rectangle {
        radius: height / 2
        color: DS.Palette.surface
        border.width: 1
        border.color: DS.Palette.hairline
    }
    contentItem: Item {
        Row {
            id: row
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            DS.LeagueBadge { anchors.verticalCenter: parent.verticalCenter; tier: root.home.leagueTier; size: 20 }
            Text {
                objectName: "leaguePillText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.home.leaguePillText
                font: DS.Font.bodyEmphasis
                color: DS.Palette.textPrimary
            }
        }
    }
    onClicked: root.home.openLeague()
}
