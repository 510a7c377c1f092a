import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The puzzles and lessons switch over the practice screens, in the compact layout only.
Item {
    id: root

    required property PracticeFrame frame
    // The segment shown was pressed again.
    signal reselected()

    visible: frame.showsSwitch
    implicitHeight: visible ? picker.height + 8 : 0

    DS.SegmentedPicker {
        id: picker
        objectName: "practiceSwitch"
        x: 16
        y: 6
        width: parent.width - 32
        options: root.frame.segments().map(s => ({ value: s.section, text: s.title }))
        value: root.frame.selection
        onPicked: value => root.frame.pick(value)
        onReselected: root.reselected()
    }
}
