import QtQuick
import Tolvera.DesignNative as DS
import "covers.js" as Covers

// What a cover does to what it covers, while `active`: everything painted under it, at every
// level up to the window, takes no keys or clicks and is out of what assistive tools read (and is
// hidden too when the cover is `opaque`); the keyboard stays inside the cover and goes back where
// it was afterwards.
QtObject {
    id: root

    required property Item cover
    property bool active: false
    property bool opaque: false
    // False for a modal popup, which stops input by itself: what it covers keeps its look instead
    // of the dimmed look of disabled controls.
    property bool disables: true
    // A card that holds the keyboard although the rest of the window shows beside it: a screen
    // reader then meets only the card too. What lies beside it is concealed from assistive
    // tools, but keeps its look; the layers over the whole window (sheets, alerts) stay.
    property bool holdsReader: false

    property var heldItems: []
    readonly property bool holding: active && cover !== null && cover.visible

    // Switched on before anything is held, so it sees where the keyboard was.
    readonly property DS.FocusTrap trap: DS.FocusTrap {
        cover: root.cover
    }

    onHoldingChanged: holding ? hold() : release()
    // A cover up from its start is laid out only afterwards, and a resize changes what it covers.
    readonly property Connections resized: Connections {
        target: root.cover
        function onWidthChanged() { Qt.callLater(root.rehold) }
        function onHeightChanged() { Qt.callLater(root.rehold) }
    }
    onOpaqueChanged: if (holding) hold()
    Component.onCompleted: if (holding) hold()
    Component.onDestruction: release()

    function hold() {
        letGo()
        trap.active = true
        const found = beneath()
        for (const item of found) {
            if (disables)
                Covers.hold(item, "enabled")
            trap.conceal(item)
            if (opaque)
                Covers.hold(item, "visible")
        }
        heldItems = found.map(item => ({ item: item, opaque: root.opaque, disables: root.disables }))
        if (!holdsReader)
            return
        for (const item of beside(found)) {
            trap.conceal(item)
            heldItems.push({ item: item, opaque: false, disables: false })
        }
    }
    function rehold() {
        if (holding)
            hold()
    }
    function release() {
        letGo()
        trap.active = false
    }
    function letGo() {
        for (const entry of heldItems) {
            if (!entry.item)
                continue
            if (entry.disables)
                Covers.release(entry.item, "enabled")
            trap.reveal(entry.item)
            if (entry.opaque)
                Covers.release(entry.item, "visible")
        }
        heldItems = []
    }
    // The siblings painted under the cover, or under one of its ancestors, that share its area.
    function beneath() {
        const found = []
        const area = cover.mapToItem(null, 0, 0, cover.width, cover.height)
        for (let node = cover; node.parent; node = node.parent) {
            const siblings = node.parent.children
            let at = -1
            for (let i = 0; i < siblings.length; ++i) {
                if (siblings[i] === node)
                    at = i
            }
            for (let i = 0; i < siblings.length; ++i) {
                const other = siblings[i]
                const under = other.z < node.z || (other.z === node.z && i < at)
                if (other !== node && under && overlaps(other, area))
                    found.push(other)
            }
        }
        return found
    }
    // The siblings of the cover and of its ancestors that are neither held already nor a layer
    // over the whole window.
    function beside(held) {
        const found = []
        const window = cover.Window.window
        for (let node = cover; node.parent; node = node.parent) {
            const siblings = node.parent.children
            for (let i = 0; i < siblings.length; ++i) {
                const other = siblings[i]
                if (other !== node && other.visible && held.indexOf(other) < 0 && !(window && fillsWindow(other, window)))
                    found.push(other)
            }
        }
        return found
    }
    function fillsWindow(item, window) {
        const r = item.mapToItem(null, 0, 0, item.width, item.height)
        return r.x <= 0 && r.y <= 0 && r.x + r.width >= window.width && r.y + r.height >= window.height
    }
    function overlaps(item, area) {
        // An item without a size of its own may still show children anywhere.
        if (item.width <= 0 || item.height <= 0)
            return true
        const r = item.mapToItem(null, 0, 0, item.width, item.height)
        return r.x < area.x + area.width && area.x < r.x + r.width
            && r.y < area.y + area.height && area.y < r.y + r.height
    }
}
