import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The lesson's coach beside the board: one short message that follows the puzzle in hand, sliding
// up as it changes.
Item {
    id: root

    required property LessonPracticeController lesson

    objectName: "lessonCoach"
    implicitHeight: Math.max(40, texts.implicitHeight) + 28

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: DS.Palette.surface
        border.width: 1
        border.color: Qt.rgba(0x7C / 255, 0x6C / 255, 0xF2 / 255, 0.35)
    }
    // A circle turned by 45° makes the horizontal gradient run from the top left.
    Rectangle {
        x: 14
        y: 14
        width: 40
        height: 40
        radius: 20
        rotation: 45
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: DS.Palette.violet }
            GradientStop { position: 1; color: DS.Palette.periwinkle }
        }
    }
    DS.Icon {
        x: 14 + (40 - width) / 2
        y: 14 + (40 - height) / 2
        name: "graduationcap.fill"
        size: 19
        color: "white"
    }
    Column {
        id: texts
        x: 14 + 40 + 12
        y: 14
        width: root.width - x - 14
        spacing: 3
        Text {
            text: Lang.translate("Ustoz")
            font: DS.Font.make(false, 700, 12)
            color: DS.Palette.violet
        }
        Text {
            id: message
            objectName: "coachMessage"
            width: parent.width
            wrapMode: Text.Wrap
            text: root.lesson.coachMessage
            font: DS.Font.make(false, 400, 15)
            color: DS.Palette.textPrimary
            // A new message fades in from below.
            onTextChanged: if (!DS.Motion.reduced) arrive.restart()
            transform: Translate { id: shift }
            ParallelAnimation {
                id: arrive
                NumberAnimation { target: message; property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.InOutQuad }
                NumberAnimation { target: shift; property: "y"; from: 10; to: 0; duration: 250; easing.type: Easing.InOutQuad }
            }
        }
    }
}
