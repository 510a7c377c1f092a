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
    DS.LeagueGlyph {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: root.section === "league"
        tier: Math.max(0, ["pawn", "knight", "bishop", "rook", "queen", "king"].indexOf(root.leagueTier))
        glyphSize: 21
        color: root.color
    }
}
