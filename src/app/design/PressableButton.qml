import QtQuick
import QtQuick.Controls.Basic
import Tolvera.DesignNative as DS
import "." as DS

// What every button style shares: dimmed while disabled, shrinking with a spring while pressed,
// the whole rectangle taking clicks.
AbstractButton {
    id: root

    opacity: enabled ? 1 : 0.45
    scale: pressed ? 0.96 : 1
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: 0

    Behavior on scale {
        enabled: !DS.Motion.reduced
        SpringAnimation { spring: 6; damping: 0.45; epsilon: 0.002 }
    }
}
