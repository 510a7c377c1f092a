import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The league promotion over everything, the welcome gate included. The leagues feature's
// celebration view is plugged in as `view` and gets {league, playerName, avatar}; until then a
// card names the new league.
Item {
    id: root

    required property AppShell shell
    property Component view: null
    readonly property bool shown: shell.promotion !== undefined && shell.promotion !== null

    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: root.shown ? 300 : 250 } }
    // Nothing under it takes keys or assistive focus; once it covers the window wholly, that is
    // hidden too.
    DS.CoverGuard {
        cover: root
        active: root.shown
        opaque: root.opacity >= 1
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: DS.Palette.navy }
            GradientStop { position: 1; color: DS.Palette.indigo }
        }
        MouseArea { anchors.fill: parent }
    }
    Loader {
        anchors.fill: parent
        active: root.shown && root.view !== null
        sourceComponent: root.view
    }
    Column {
        objectName: "promotionCard"
        visible: root.view === null
        anchors.centerIn: parent
        spacing: 18
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: SectionInfo.tierGlyph(root.shown ? (root.shell.promotion.tier || "") : "")
            font.pixelSize: 96
            color: DS.Palette.gold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Lang.translate("Liga")
            font: DS.Font.display
            color: "white"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.shown ? (root.shell.promotion.name || "") : ""
            textFormat: Text.PlainText
            font: DS.Font.title
            color: Qt.rgba(1, 1, 1, 0.85)
        }
        DS.SecondaryButton {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            onDark: true
            text: Lang.translate("Yopish")
            onClicked: root.shell.closePromotion()
        }
    }
}
