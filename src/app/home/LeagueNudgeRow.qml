import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// One win short of the next tier (or crown): a banner that opens the league.
DS.PressScaleButton {
    id: root

    required property HomeController home
    readonly property int target: Math.min(5, home.leagueTier + 1)
    readonly property color tint: DS.LeagueStyle.color(target)

    objectName: "leagueNudge"
    implicitHeight: 38 + 24

    background: Rectangle {
        radius: DS.Radius.large
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.14)
        border.width: 1
        border.color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.5)
    }
    contentItem: Item {
        DS.LeagueMedallion {
            id: medal
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            tier: root.target
            size: 38
        }
        Column {
            anchors.left: medal.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: root.home.leagueNudgeTitle
                font: DS.Font.bodyEmphasis
                color: DS.Palette.textPrimary
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: Lang.translate("Hal qiluvchi o'yinni boshlang")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                elide: Text.ElideRight
            }
        }
        DS.Icon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: 13
            color: DS.Palette.textSecondary
        }
    }
    onClicked: root.home.openLeague()
}
