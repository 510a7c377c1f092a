import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The coach beside a lesson's board: what it says about the puzzle in hand.
DS.Card {
    id: root

    required property LessonPracticeController lesson

    objectName: "lessonCoach"
    height: row.implicitHeight + 2 * padding

    Row {
        id: row
        width: parent.width
        spacing: 12
        CoachAvatarView {
            size: 48
        }
        Column {
            width: parent.width - 60
            spacing: 4
            Text {
                text: Lang.translate("Murabbiy")
                font: DS.Font.caption
                color: DS.Palette.accent
            }
            Text {
                objectName: "coachMessage"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.lesson.coachMessage
                font: DS.Font.body
                color: DS.Palette.textPrimary
            }
        }
    }
}
