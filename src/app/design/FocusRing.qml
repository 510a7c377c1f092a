import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// The keyboard's ring around a control: put inside the control, shown while the keyboard is on
// it. It lies outside the control's own shape, so any background keeps it visible; where an area
// around the control clips right at its edge, it lies just inside instead, whole.
Rectangle {
    id: ring
    objectName: "focusRing"
    z: 100
    anchors.fill: parent
    // Measured again as the control or the area that clips it moves or is sized: the keyboard
    // often comes before a page is laid out or scrolled to the control.
    readonly property Item clipArea: {
        let area = parent ? parent.parent : null
        while (area && !area.clip)
            area = area.parent
        return area
    }
    readonly property bool inset: visible && clipArea !== null
        && clippedAtEdge(clipArea, clipArea.width, clipArea.height, clipArea.contentX, clipArea.contentY,
                         parent.x, parent.y, parent.width, parent.height)
    anchors.margins: inset ? 1 : -3
    // The arguments after the area are there for the binding to follow them.
    function clippedAtEdge(area) {
        const control = ring.parent
        const r = control.mapToItem(area, 0, 0, control.width, control.height)
        return r.x < 3 || r.y < 3 || r.x + r.width > area.width - 3 || r.y + r.height > area.height - 3
    }
    radius: Math.min(height / 2, DS.Radius.medium + 3)
    color: "transparent"
    border.width: 2
    // Ink, not accent: it must stand out around an accent-filled control too. A line of the page's
    // own colour runs along its inside, so that on a dark card in light mode (or a light one in
    // dark mode) the one of the two that the card does not swallow shows.
    border.color: DS.Palette.textPrimary
    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: Math.max(0, parent.radius - 2)
        color: "transparent"
        border.width: 1.5
        border.color: DS.Palette.background
    }
}
