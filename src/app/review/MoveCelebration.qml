import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Design as DS

// The burst on the square of a brilliant or great move: three rings swell and fade while a ring of
// diamonds or stars flies out, spins and fades. Plain items only (the software renderer draws no
// shader effects); one clock drives every element, so a new trigger restarts the whole burst from
// its start pose. Nothing is drawn with reduced motion, and it never takes a click.
Item {
    id: root

    property string classification
    // The board square's size: every length of the burst is a multiple of it.
    property real cell: 40
    property int trigger: 0
    property int particleCount: 16
    property bool reduceMotion: BoardThemes.reducedMotion

    readonly property color tint: classification.length > 0 ? DS.ClassificationStyles.of(classification).color : "transparent"
    readonly property string particleSymbol: classification === "brilliant" ? "diamond.fill" : "star.fill"
    // Seconds since the burst fired; its end (1.24 s) is the third ring's last frame.
    property real time: duration

    readonly property real duration: 1.24

    objectName: "moveCelebration"
    width: cell
    height: cell
    visible: !reduceMotion && time < duration
    enabled: false

    function fire() {
        clock.stop()
        time = 0
        clock.start()
    }
    onTriggerChanged: fire()
    // Holds the burst at a moment of its course (for a still picture of it).
    function hold(at) {
        clock.stop()
        time = at
    }

    // An ease-out progress of one element: delay and length in seconds.
    function progress(delay, length) {
        const p = Math.max(0, Math.min(1, (time - delay) / length))
        return 1 - (1 - p) * (1 - p)
    }

    NumberAnimation {
        id: clock
        target: root
        property: "time"
        from: 0
        to: root.duration
        duration: root.duration * 1000
    }

    Repeater {
        model: root.reduceMotion ? 0 : 3
        Rectangle {
            required property int index
            readonly property real p: root.progress(0.12 * index, 1.0)
            objectName: "celebrationRing"
            anchors.centerIn: parent
            width: root.cell
            height: root.cell
            radius: width / 2
            color: "transparent"
            border.width: 0.06 * root.cell
            border.color: root.tint
            scale: 0.3 + (2.6 + 0.5 * index - 0.3) * p
            opacity: 0.9 * (1 - p)
        }
    }
    Repeater {
        model: root.reduceMotion ? 0 : root.particleCount
        Item {
            id: particle
            required property int index
            readonly property real p: root.progress(0.05, 0.9)
            readonly property real angle: 2 * Math.PI * index / root.particleCount + (index % 2 === 0 ? 0.2 : 0)
            readonly property real distance: root.cell * (index % 2 === 0 ? 1.5 : 1.1)
            readonly property bool white: index % 4 === 0
            objectName: "celebrationParticle"
            width: root.cell * (index % 3 === 0 ? 0.2 : 0.14)
            height: width
            x: (root.width - width) / 2 + Math.cos(angle) * distance * p
            y: (root.height - height) / 2 + Math.sin(angle) * distance * p
            rotation: 180 * p
            scale: 1.2 - 0.8 * p
            opacity: 1 - p
            // A white particle keeps a halo of the class colour, or it would vanish on a light square.
            DS.Icon {
                visible: particle.white
                anchors.centerIn: parent
                name: root.particleSymbol
                size: parent.width * 1.5
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.8)
            }
            DS.Icon {
                anchors.centerIn: parent
                name: root.particleSymbol
                size: parent.width
                color: particle.white ? "white" : root.tint
            }
        }
    }
}
