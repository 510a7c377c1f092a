import QtQuick
import QtQuick.Controls.Basic
import Tolvera.DesignNative as DS
import "." as DS

// What every button style shares: dimmed while disabled, shrinking with a spring while pressed,
// the whole rectangle taking clicks, a ring while the keyboard is on it, and Return or Enter
// pressing it as Space does.
AbstractButton {
    id: root

    opacity: enabled ? 1 : 0.45
    scale: pressed ? 0.96 : 1
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: 0
    // Set here as well as by the control: a screen reader started after the button was made
    // would otherwise find it unnamed. Buttons showing only a symbol name themselves.
    Accessible.name: text
    // Set on one of several choices (a segment, a swatch, a section's row): whether it is the one
    // taken. The button is then checkable, which is how Qt 6.4 lets a reader hear the state (a role
    // declared on a control is not used), and only the owner's state moves its check.
    property var choiceTaken
    checkable: choiceTaken !== undefined
    checked: choiceTaken === true
    onToggled: checked = Qt.binding(() => root.choiceTaken === true)

    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat) {
            event.accepted = true
            root.pressAsClick()
        }
    }
    // A screen reader's press or toggle is a click too (Qt 6.4 gives a button's press nothing).
    Accessible.onPressAction: pressAsClick()
    Accessible.onToggleAction: pressAsClick()
    function pressAsClick() {
        if (!root.enabled)
            return
        if (root.checkable && root.choiceTaken === undefined)
            root.toggle()
        root.clicked()
    }

    Behavior on scale {
        enabled: !DS.Motion.reduced
        SpringAnimation { spring: 6; damping: 0.45; epsilon: 0.002 }
    }

    DS.FocusRing {
        visible: root.visualFocus
    }
}
