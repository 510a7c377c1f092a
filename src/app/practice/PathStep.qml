import QtQuick
import Tolvera.Board
import Tolvera.Design as DS

// One numbered step of the puzzle path: a raised disc, gold and pulsing with the pawn beside it
// when it is the next puzzle, green with a check when solved, grey further up.
Item {
    id: root

    property int number: 1
    // "done", "current" or "locked".
    property string status: "locked"
    property bool markerOnLeft: true

    readonly property bool current: status === "current"
    readonly property bool locked: status === "locked"
    readonly property real d: current ? 74 : 64
    // Top, bottom, depth and label colours.
    readonly property var palette: status === "done" ? ["#6EE59A", "#34C77E", "#1F8A55", "#FFFFFF"]
                                 : current ? ["#FFD978", "#F2B84B", "#B9801F", "#3B2606"]
                                 : [DS.Palette.surface, DS.Palette.surfaceSecondary, DS.Palette.surfaceTertiary,
                                    DS.Palette.textSecondary]
    readonly property bool animated: current && visible && !DS.Motion.reduced
    // The pulse (1.4 s, ease-out, endless) and the bob (0.55 s each way, ease-in-out) read one slow
    // clock: five steps a second redraw only the ring and the pawn, where Qt Quick's animations
    // redrew the window at the display's rate for as long as the path was shown. Each frame costs
    // the software renderer a walk over the whole scene, so the rate is what counts.
    readonly property real pulse: {
        const p = (clock.elapsed % 1400) / 1400
        return 1 - (1 - p) * (1 - p)
    }
    readonly property real bob: {
        const q = clock.elapsed % 1100
        const t = (q < 550 ? q : 1100 - q) / 550
        return -8 * (t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t))
    }

    implicitWidth: 1.5 * d
    implicitHeight: 0.78 * d + 7

    DS.AmbientClock {
        id: clock
        objectName: root.current ? "currentStepClock" : ""
        running: root.animated
        interval: 200
    }

    Rectangle {
        objectName: "pulseRing"
        visible: root.current
        width: 1.5 * root.d
        height: 0.95 * root.d
        anchors.centerIn: disc
        anchors.verticalCenterOffset: 8
        radius: height / 2
        color: "transparent"
        border.width: 3
        border.color: Qt.rgba(0xF2 / 255, 0xB8 / 255, 0x4B / 255, 0.55)
        // Grows while it fades, then starts again.
        scale: 0.92 + 0.2 * root.pulse
        opacity: 1 - root.pulse
    }

    Item {
        id: disc
        width: root.d
        height: 0.78 * root.d
        anchors.horizontalCenter: parent.horizontalCenter
        y: 3.5

        DS.Shadow {
            anchors.fill: side
            cornerRadius: 18
            blur: 12
            verticalOffset: 6
            color: Qt.rgba(0, 0, 0, root.locked ? 0.08 : 0.2)
        }
        Rectangle {
            id: side
            width: parent.width
            height: parent.height
            y: 7
            radius: 18
            color: root.palette[2]
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            gradient: Gradient {
                GradientStop { position: 0; color: root.palette[0] }
                GradientStop { position: 1; color: root.palette[1] }
            }
            border.width: 1.2
            border.color: Qt.rgba(1, 1, 1, root.locked ? 0.08 : 0.35)
        }
        DS.Icon {
            visible: root.status === "done"
            anchors.centerIn: parent
            name: "checkmark"
            size: 28
            color: root.palette[3]
        }
        Text {
            objectName: "stepNumber"
            visible: root.status !== "done"
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.number
            font: DS.Font.make(true, 800, root.current ? 28 : 22)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round((root.current ? 28 : 22) * 0.6)
            maximumLineCount: 1
            color: root.palette[3]
        }
    }

    // The bobbing pawn of the next puzzle, centred on the frame's edge 14 px above its middle.
    PieceView {
        objectName: "stepMarker"
        visible: root.current
        width: 52
        height: 52
        x: (root.markerOnLeft ? 0 : root.width) - width / 2
        y: root.height / 2 - 14 - height / 2 + root.bob
        pieceColor: 0
        pieceKind: 0
        theme: BoardThemes.board("ink")
        pieceTheme: BoardThemes.storedPieceSet
    }
}
