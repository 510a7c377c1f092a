import QtQuick
import QtQuick.Shapes
import Tolvera.Board
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// The tier's disc with its white piece; a neutral disc and a faint piece while the tier is locked.
Item {
    id: root

    property int tier: 0
    property real size: 56
    property bool locked: false
    readonly property color tint: DS.LeagueStyle.color(tier)

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: DS.LeagueStyle.title(tier)

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: -1
            fillColor: root.locked ? DS.Palette.surfaceSecondary : "transparent"
            fillGradient: root.locked ? null : disc
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: root.size / 2
                radiusY: root.size / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
    }
    RadialGradient {
        id: disc
        centerX: 0
        centerY: 0
        centerRadius: root.size
        focalX: 0
        focalY: 0
        GradientStop { position: 0; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.55) }
        GradientStop { position: 1; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.18) }
    }
    Rectangle {
        readonly property real line: Math.max(1.5, 0.035 * root.size)
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: line
        border.color: root.locked ? DS.Palette.hairline : Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.9)
    }
    PieceView {
        width: 0.66 * root.size
        height: width
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -0.02 * root.size
        pieceColor: 0
        pieceKind: root.tier
        theme: BoardThemes.board("ink")
        pieceTheme: BoardThemes.storedPieceSet
        // The white piece on the ink theme has no colour to take away: faint is enough.
        opacity: root.locked ? 0.28 : 1
    }
}
