import QtQuick
import Tolvera.App
import QtQuick.Shapes
import Tolvera.Common
import Tolvera.Design as DS

// The launch splash: a rippling checkerboard, the logo springing in with a glow and a ring, the
// name letter by letter, the tagline, then a zoom and fade. With reduced motion the finished
// picture shows at once and only fades. finished() is emitted exactly once.
Item {
    id: root

    property bool reduceMotion: DS.Motion.reduced
    // False holds the finished picture instead of leaving (for pictures of the last frame).
    property bool leaves: true
    signal finished()

    property bool logoIn: false
    property bool glow: false
    property bool ring: false
    property bool wave: false
    property int lettersIn: 0
    property bool taglineIn: false
    property bool leaving: false
    property bool done: false
    property bool firstFrameOut: false

    readonly property color navy: "#141D33"
    readonly property color mint: "#5CFAC5"
    readonly property real side: Math.min(width, height)
    readonly property real logoSize: 0.34 * side
    readonly property real boardSide: 1.15 * side
    readonly property real cellSize: 0.125 * boardSide
    readonly property var letters: Lang.translate("Tolvera").split("")

    opacity: leaving ? 0 : 1
    Behavior on opacity { NumberAnimation { duration: root.reduceMotion ? 300 : 420; easing.type: root.reduceMotion ? Easing.OutQuad : Easing.InOutQuad } }
    Accessible.role: Accessible.Graphic
    Accessible.name: Lang.translate("Tolvera")
    // The tagline comes in later; a screen reader hears it with the name.
    Accessible.description: tagline
    readonly property string tagline: Lang.translate("O'ynang · O'rganing · G'alaba qiling")
    // The shell is built behind it: until it leaves, that takes no keys and is not read.
    DS.CoverGuard {
        cover: root
        active: !root.leaving
    }

    function finish() {
        if (done) return
        done = true
        finished()
    }
    Component.onDestruction: finish()

    MouseArea { anchors.fill: parent; enabled: !root.leaving }

    // Emitted on this thread as each frame starts; the first one's drawing comes before the call.
    Connections {
        target: root.Window.window
        enabled: !root.firstFrameOut
        function onAfterAnimating() { Qt.callLater(() => root.firstFrameOut = true) }
    }

    // A round glow from the middle of the item, fading from `inner` to `outer` at `radius`.
    component Glow: Shape {
        id: glowShape
        property real radius: 100
        property color inner
        property color outer
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: glowShape.width / 2
                centerY: glowShape.height / 2
                centerRadius: glowShape.radius
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: glowShape.inner }
                GradientStop { position: 1; color: glowShape.outer }
            }
            startX: 0
            startY: 0
            PathLine { x: glowShape.width; y: 0 }
            PathLine { x: glowShape.width; y: glowShape.height }
            PathLine { x: 0; y: glowShape.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.navy
        Glow {
            anchors.fill: parent
            radius: 520
            inner: Qt.rgba(DS.Palette.indigo.r, DS.Palette.indigo.g, DS.Palette.indigo.b, 0.9)
            outer: Qt.rgba(root.navy.r, root.navy.g, root.navy.b, 0)
        }
    }

    Item {
        id: board
        width: root.boardSide
        height: root.boardSide
        anchors.centerIn: parent
        rotation: -12
        opacity: root.leaving ? 0 : 1
        objectName: "introBoard"
        // Only the 32 light squares are drawn.
        Repeater {
            model: 32
            Rectangle {
                required property int index
                readonly property int row: Math.floor(index / 4)
                readonly property int column: 2 * (index % 4) + row % 2
                x: column * root.cellSize
                y: row * root.cellSize
                width: 0.92 * root.cellSize
                height: width
                radius: 0.12 * root.cellSize
                color: root.mint
                // The board fades out from its middle: full within 18 % of the radius, gone at it.
                readonly property real fade: {
                    const half = 0.5 * root.boardSide
                    const d = Math.hypot(x + width / 2 - half, y + height / 2 - half) / (0.55 * root.boardSide)
                    return Math.max(0, Math.min(1, (1 - d) / (1 - 0.18)))
                }
                opacity: root.wave ? 0.07 * fade : 0
                Behavior on opacity {
                    enabled: !root.reduceMotion
                    SequentialAnimation {
                        PauseAnimation { duration: 35 * (column + row) }
                        NumberAnimation { duration: 500; easing.type: Easing.OutQuad }
                    }
                }
            }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 26
        scale: root.leaving && !root.reduceMotion ? 1.12 : 1
        opacity: root.leaving ? 0 : 1
        Behavior on scale { enabled: !root.reduceMotion; NumberAnimation { duration: 420; easing.type: Easing.InOutQuad } }

        Item {
            objectName: "introLogo"
            width: root.logoSize
            height: root.logoSize
            anchors.horizontalCenter: parent.horizontalCenter

            Glow {
                objectName: "introGlow"
                anchors.centerIn: parent
                width: 2 * root.logoSize
                height: width
                scale: root.glow ? 1 : 0.4
                opacity: root.glow ? 1 : 0
                Behavior on scale { enabled: !root.reduceMotion; SequentialAnimation { PauseAnimation { duration: 100 } NumberAnimation { duration: 900; easing.type: Easing.OutQuad } } }
                Behavior on opacity { enabled: !root.reduceMotion; SequentialAnimation { PauseAnimation { duration: 100 } NumberAnimation { duration: 900; easing.type: Easing.OutQuad } } }
                radius: 0.95 * root.logoSize
                inner: Qt.rgba(root.mint.r, root.mint.g, root.mint.b, 0.55)
                outer: Qt.rgba(root.mint.r, root.mint.g, root.mint.b, 0)
            }
            Rectangle {
                objectName: "introRing"
                anchors.centerIn: parent
                width: 1.25 * root.logoSize
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(root.mint.r, root.mint.g, root.mint.b, 0.7)
                scale: root.ring ? 1.9 : 0.8
                // Its pulse is motion: the still picture has none.
                opacity: root.logoIn && !root.ring && !root.reduceMotion ? 0.9 : 0
                Behavior on scale { enabled: !root.reduceMotion; NumberAnimation { duration: 800; easing.type: Easing.OutQuad } }
                Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: root.ring ? 800 : 300; easing.type: Easing.OutQuad } }
            }
            Image {
                objectName: "introLogoImage"
                anchors.fill: parent
                // Asked for after the first frame and decoded on the loader's thread: the logo only
                // comes in after that frame.
                source: root.firstFrameOut ? "qrc:/images/AppLogo.png" : ""
                asynchronous: true
                sourceSize: Qt.size(root.logoSize * Screen.devicePixelRatio, root.logoSize * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                scale: root.logoIn ? 1 : 0.55
                rotation: root.logoIn ? 0 : -14
                transform: Translate { y: root.logoIn ? 0 : 24 }
                opacity: root.logoIn ? 1 : 0
                Behavior on scale { enabled: !root.reduceMotion; SpringAnimation { spring: 3; damping: 0.22; epsilon: 0.005 } }
                Behavior on rotation { enabled: !root.reduceMotion; SpringAnimation { spring: 3; damping: 0.22; epsilon: 0.05 } }
                Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 350 } }
            }
        }

        // The name and the tagline come in later: they are made just after the first frame, so
        // that frame waits neither for their fonts nor for their text.
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: root.firstFrameOut
            sourceComponent: Column {
                spacing: 10
                Row {
                    objectName: "introTitle"
                    spacing: 1
                    anchors.horizontalCenter: parent.horizontalCenter
                    Repeater {
                        model: root.letters
                        Text {
                            required property string modelData
                            required property int index
                            readonly property bool shown: index < root.lettersIn
                            text: modelData
                            color: "white"
                            font: DS.Font.make(true, 800, 44)
                            opacity: shown ? 1 : 0
                            transform: Translate { y: shown ? 0 : 16 }
                            Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 300 } }
                        }
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.tagline
                    font: DS.Font.make(true, 500, 15)
                    color: Qt.rgba(root.mint.r, root.mint.g, root.mint.b, 0.85)
                    opacity: root.taglineIn ? 1 : 0
                    Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 450; easing.type: Easing.OutQuad } }
                }
            }
        }
    }

    // The timeline: a list of [wait in ms, step] run one after another.
    property var steps: []
    property int stepIndex: 0
    Timer {
        id: clock
        onTriggered: root.runNext()
    }
    function runNext() {
        if (stepIndex >= steps.length) return
        const step = steps[stepIndex++]
        if (!leaves && stepIndex >= steps.length - 1) return
        step[1]()
        if (stepIndex < steps.length) {
            clock.interval = Math.max(1, steps[stepIndex][0])
            clock.start()
        }
    }
    // The desktop's reduce-motion answer comes after the first frame: until it has come (or a
    // short while has passed without it) the intro holds its still first picture.
    readonly property bool motionKnown: DS.Motion.known
    property bool started: false
    Timer {
        id: answerWait
        interval: 400
        onTriggered: root.start()
    }
    onMotionKnownChanged: if (motionKnown) start()
    // An answer that comes late still stills what is left; once every Behavior has read it.
    onReduceMotionChanged: if (started && reduceMotion && !leaving) Qt.callLater(plan)
    Component.onCompleted: motionKnown ? start() : answerWait.start()
    function start() {
        answerWait.stop()
        if (started)
            return
        started = true
        plan()
    }
    function plan() {
        const n = letters.length
        let list = []
        if (reduceMotion) {
            // A Behavior that is off ends the animation it runs at the next write: the layers are
            // set to their start and back to their still picture, so nothing begun goes on moving.
            // The checkerboard and the ring's pulse stay hidden: they are the motion being spared.
            logoIn = false; glow = false; taglineIn = false; lettersIn = 0
            logoIn = true; glow = true; taglineIn = true; lettersIn = n
            wave = false
            ring = false
            list = [[700, () => leaving = true],
                    [320, () => finish()]]
        } else {
            list = [[80, () => { wave = true; logoIn = true; glow = true }],
                    [380, () => ring = true]]
            for (let i = 1; i <= n; ++i)
                list.push([i === 1 ? 0 : 55, (k => () => lettersIn = k)(i)])
            list.push([55, () => taglineIn = true])
            list.push([750, () => leaving = true])
            list.push([430, () => finish()])
        }
        steps = list
        stepIndex = 0
        clock.interval = Math.max(1, steps[0][0])
        clock.restart()
    }
}
