import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The tier's glyph in white on a disc of the tier's colour.
Rectangle {
    id: root

    property int tier: 0
    property real size: 20

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    color: LeagueStyle.color(tier)
    Accessible.role: Accessible.Graphic
    Accessible.name: Lang.translate("Liga: {0}", [LeagueStyle.title(tier)])

    LeagueGlyph {
        anchors.fill: parent
        tier: root.tier
        glyphSize: 0.62 * root.size
        color: "white"
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: LeagueStyle.title(tier)
}
