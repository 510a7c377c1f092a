import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Hint and solution side by side while a puzzle runs; the next button, also on Return, once it ends.
Item {
    id: root

    required property PuzzleSession session
    property string nextTitle
    signal next()

    implicitWidth: 320
    implicitHeight: root.session.isFinished ? nextButton.implicitHeight : hint.implicitHeight

    DS.PrimaryButton {
        id: nextButton
        objectName: "nextPuzzle"
        visible: root.session.isFinished
        width: parent.width
        large: true
        iconName: "arrow.right"
        text: root.nextTitle
        onClicked: root.next()
    }
    Shortcut {
        enabled: root.visible && root.session.isFinished
        sequences: ["Return", "Enter"]
        onActivated: root.next()
    }

    Row {
        visible: !root.session.isFinished
        enabled: root.session.actionsEnabled
        width: parent.width
        spacing: 8
        DS.SecondaryButton {
            id: hint
            objectName: "hintButton"
            width: (parent.width - parent.spacing) / 2
            enabled: root.session.canHint
            iconName: root.session.hintSymbol
            text: root.session.hintTitle
            onClicked: root.session.hint()
        }
        DS.SecondaryButton {
            objectName: "revealButton"
            width: (parent.width - parent.spacing) / 2
            iconName: "eye"
            text: Lang.translate("Yechim")
            onClicked: {
                // The button goes with the puzzle's end: a keyboard player lands on the next one.
                const led = visualFocus
                root.session.revealSolution()
                if (led && nextButton.visible)
                    nextButton.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
}
