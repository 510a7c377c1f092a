import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The compact layout's floating tab bar: equal items over a lens that rests under the selection.
// A press and slide carries the lens along; release chooses the item under it. The bar never
// changes the selection itself: it reports the choice through select().
Item {
    id: root

    property var items: []
    property string selection
    property string leagueTier: "pawn"
    signal select(string section)

    readonly property real inset: 5
    readonly property real itemHeight: 52
    readonly property real slideThreshold: 6
    readonly property real magnification: 0.24
    readonly property int count: Math.max(items.length, 1)
    readonly property real itemWidth: (width - 2 * inset) / count
    readonly property int selectedIndex: Math.max(0, items.indexOf(selection))

    property real dragX: NaN
    property int pressedIndex: -1
    property bool inTransit: false
    property real stretch: 1
    property bool selectionFromDrag: false
    property int previousIndex: selectedIndex
    readonly property bool sliding: !isNaN(dragX)
    readonly property real lensTarget: sliding ? clamped(dragX) : slotCenter(selectedIndex)
    readonly property int highlightedIndex: sliding ? indexAt(lensCenter) : selectedIndex
    property real lensCenter: lensTarget
    property real lift: sliding || inTransit ? 1 : 0

    implicitHeight: 2 * inset + itemHeight
    height: implicitHeight

    function slotCenter(i) { return inset + (i + 0.5) * itemWidth }
    function indexAt(x) { return Math.max(0, Math.min(count - 1, Math.trunc((x - inset) / Math.max(1, itemWidth)))) }
    function clamped(x) { return Math.min(Math.max(x, inset + itemWidth / 2), width - inset - itemWidth / 2) }

    Behavior on lensCenter {
        enabled: !root.sliding && !DS.Motion.reduced
        SpringAnimation { spring: 4; damping: 0.42; epsilon: 0.25 }
    }
    Behavior on lift { enabled: !DS.Motion.reduced; SpringAnimation { spring: 5; damping: 0.4; epsilon: 0.01 } }
    Behavior on stretch { enabled: !DS.Motion.reduced; SpringAnimation { spring: 5; damping: 0.5; epsilon: 0.01 } }

    onSelectedIndexChanged: {
        const from = previousIndex
        previousIndex = selectedIndex
        if (selectionFromDrag) { selectionFromDrag = false; return }
        if (DS.Motion.reduced || sliding || items.indexOf(selection) < 0 || from === selectedIndex)
            return
        inTransit = true
        stretch = 1 + Math.min(0.42, 0.14 * Math.abs(selectedIndex - from))
        settle.restart()
    }

    Timer {
        id: settle
        interval: 260
        onTriggered: { root.inTransit = false; root.stretch = 1 }
    }

    // The bar's glass: a translucent capsule with a soft shadow.
    DS.Shadow { anchors.fill: glass; cornerRadius: glass.radius; color: Qt.rgba(0, 0, 0, 0.12); blur: 16; verticalOffset: 6 }
    Rectangle {
        id: glass
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(DS.Palette.surface.r, DS.Palette.surface.g, DS.Palette.surface.b, 0.86)
        border.width: 0.8
        border.color: DS.Palette.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.06)
    }

    Item {
        id: lens
        objectName: "lens"
        readonly property real lensWidth: root.itemWidth * root.stretch * (1 + 0.26 * root.lift)
        readonly property real lensHeight: root.itemHeight * (1 + 0.1 * root.lift) / Math.max(1, Math.sqrt(root.stretch))
        x: root.lensCenter - lensWidth / 2
        y: (root.height - lensHeight) / 2
        width: lensWidth
        height: lensHeight

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            opacity: 1 - root.lift
            color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.16)
            border.width: 0.8
            border.color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.22)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            opacity: root.lift
            color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.14)
            border.width: 0.8
            border.color: Qt.rgba(1, 1, 1, 0.35)
        }
    }

    Row {
        x: root.inset
        y: root.inset
        Repeater {
            model: root.items
            // A button for the keyboard (a Tab stop, Space or Return, the ring); the pointer goes
            // to the bar's own area above.
            delegate: DS.PressableButton {
                id: tab
                required property string modelData
                required property int index
                readonly property bool highlighted: index === root.highlightedIndex
                readonly property real distance: Math.abs(root.inset + (index + 0.5) * root.itemWidth - root.lensCenter)
                objectName: "tab-" + modelData
                width: root.itemWidth
                height: root.itemHeight
                scale: (1 + root.magnification * root.lift * Math.max(0, 1 - distance / (0.8 * Math.max(1, root.itemWidth))))
                       * (root.pressedIndex === index ? 0.92 : 1)
                Accessible.name: Lang.translate(SectionInfo.titleSource(modelData))
                choiceTaken: modelData === root.selection
                onClicked: root.select(modelData)

                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    SectionIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 24
                        section: tab.modelData
                        leagueTier: root.leagueTier
                        size: 19
                        color: tab.highlighted ? DS.Palette.accent
                                               : Qt.rgba(DS.Palette.textPrimary.r, DS.Palette.textPrimary.g, DS.Palette.textPrimary.b, 0.75)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, root.itemWidth - 4)
                        text: Lang.translate(SectionInfo.tabTitleSource(tab.modelData))
                        font: DS.Font.make(true, tab.highlighted ? 700 : 500, 10)
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                        elide: Text.ElideRight
                        color: tab.highlighted ? DS.Palette.accent
                                               : Qt.rgba(DS.Palette.textPrimary.r, DS.Palette.textPrimary.g, DS.Palette.textPrimary.b, 0.75)
                    }
                }
            }
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        preventStealing: true
        property real startX: 0
        onPressed: mouse => { startX = mouse.x; root.pressedIndex = root.indexAt(root.clamped(mouse.x)) }
        onPositionChanged: mouse => {
            if (!root.sliding && Math.abs(mouse.x - startX) < root.slideThreshold) {
                const i = root.indexAt(root.clamped(mouse.x))
                if (i !== root.pressedIndex) root.pressedIndex = i
                return
            }
            if (!root.sliding) {
                settle.stop()
                root.inTransit = false
                root.stretch = 1
                root.pressedIndex = -1
            }
            root.dragX = mouse.x
        }
        onReleased: mouse => {
            const wasSliding = root.sliding
            root.pressedIndex = -1
            const chosen = root.items[root.indexAt(root.clamped(wasSliding ? root.dragX : mouse.x))]
            root.selectionFromDrag = wasSliding && chosen !== root.selection
            // A tap on the selected tab is reported too: the shell decides (a page opened under
            // Home goes back home); a slide that ends where it started reports nothing.
            if (chosen !== root.selection || !wasSliding)
                root.select(chosen)
            root.dragX = NaN
        }
        onCanceled: { root.pressedIndex = -1; root.dragX = NaN }
    }
}
