import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Three dots whose bright one moves every 0.3 s, beside the words; still with reduced motion.
Row {
    id: root

    property string text
    property int phase: 0

    objectName: "typingLabel"
    spacing: 5

    Timer {
        running: root.visible && !DS.Motion.reduced
        interval: 300
        repeat: true
        onTriggered: root.phase = (root.phase + 1) % 3
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                width: 5
                height: 5
                radius: 2.5
                color: DS.Palette.accent
                opacity: index === root.phase ? 1 : 0.35
            }
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: DS.Font.make(false, 600, 12)
        color: DS.Palette.accent
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
