import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// A section's symbol; the league shows the tier of the player's league standing.
Item {
    id: root

    property string section
    property string leagueTier: "pawn"
    property real size: 20
    property color color: DS.Palette.textSecondary

    implicitWidth: 28
    implicitHeight: 28

    DS.Icon {
        anchors.centerIn: parent
        visible: root.section !== "league"
        name: SectionInfo.systemImage(root.section)
        size: root.size
        color: root.color
    }
    Text {
        anchors.centerIn: parent
        visible: root.section === "league"
        text: SectionInfo.tierGlyph(root.leagueTier)
        font.pixelSize: root.size * 1.05
        color: root.color
    }
}
