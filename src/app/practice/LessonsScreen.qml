import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The learn section: the lesson list, or the one lesson opened in its place.
Item {
    id: root

    property bool compact: false
    property string lessonId
    property bool startPracticing: false
    property string section: "learn"
    signal pick(string section)

    readonly property LessonListModel screenModel: LessonListModel {
        lessonId: root.lessonId
        startPracticing: root.startPracticing
    }
    readonly property LessonListController list: screenModel.list
    readonly property PracticeFrame frame: PracticeFrame {
        section: root.section
        compact: root.compact
        onPicked: section => root.pick(section)
    }

    objectName: "lessonsScreen"
    // An open lesson takes the keyboard in the list's place.
    readonly property Item keyboardHome: list.openLesson ? lessonLoader.item : null
    function backToStart() {
        if (list.openLesson)
            list.closeLesson()
    }

    Rectangle {
        anchors.fill: parent
        color: DS.Palette.background
    }

    PracticeHeader {
        id: header
        width: root.width
        frame: root.frame
        onReselected: root.backToStart()
    }

    Loader {
        id: lessonLoader
        anchors.fill: parent
        anchors.topMargin: header.implicitHeight
        sourceComponent: root.list.openLesson ? practiceComponent : listComponent
    }

    Component {
        id: listComponent
        LessonListView {
            list: root.list
            compact: root.compact
        }
    }
    Component {
        id: practiceComponent
        LessonPracticeView {
            lesson: root.list.openLesson
            compact: root.compact
        }
    }
}
