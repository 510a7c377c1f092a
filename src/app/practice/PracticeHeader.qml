import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The practice screens' title, with the puzzles and lessons switch in the compact layout.
Column {
    id: root

    required property PracticeFrame frame
    property string title
    property string subtitle

    spacing: 10

    DS.ScreenTitle {
        width: parent.width
        title: root.title
        subtitle: root.subtitle
    }
    DS.SegmentedPicker {
        objectName: "practiceSwitch"
        visible: root.frame.showsSwitch
        width: Math.min(parent.width, 360)
        options: root.frame.segments().map(s => ({ value: s.section, text: s.title }))
        value: root.frame.selection
        onPicked: value => root.frame.pick(value)
    }
}
