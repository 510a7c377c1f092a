import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// The keyboard's ring around a control: put inside the control, shown while the keyboard is on
// it. It lies outside the control's own shape, so any background keeps it visible.
Rectangle {
    objectName: "focusRing"
    z: 100
    anchors.fill: parent
    anchors.margins: -3
    radius: Math.min(height / 2, DS.Radius.medium + 3)
    color: "transparent"
    border.width: 2
    // Ink, not accent: it must stand out around an accent-filled control too.
    border.color: DS.Palette.textPrimary
}
