import QtQuick
import QtQuick.Controls.Basic
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// The tier's glyph in white on a disc of the tier's colour.
Rectangle {
    id: root

    property int tier: 0
    property real size: 20

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    color: DS.LeagueStyle.color(tier)
    Accessible.role: Accessible.Graphic
    Accessible.name: Lang.translate("Liga: {0}", [DS.LeagueStyle.title(tier)])

    DS.LeagueGlyph {
        anchors.fill: parent
        tier: root.tier
        glyphSize: 0.62 * root.size
        color: "white"
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: DS.LeagueStyle.title(tier)
}
