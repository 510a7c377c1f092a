import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The next lesson with unsolved puzzles (else the first), its progress and the button that opens it.
DS.Card {
    id: root

    required property HomeScreenModel model
    readonly property var lesson: model.lesson
    readonly property bool hasLesson: lesson.id !== undefined

    objectName: "lessonsCard"
    // The texts with the button under them: a long title or summary makes the card taller rather
    // than going under the button.
    readonly property real neededHeight: texts.implicitHeight + 12 + 36 + 2 * padding

    Column {
        id: texts
        width: root.width - 2 * root.padding
        spacing: 8
        Row {
            spacing: 8
            DS.Icon { anchors.verticalCenter: parent.verticalCenter; name: "graduationcap.fill"; size: 17; color: DS.LeagueStyle.violet }
            Text { text: Lang.translate("Darslar"); font: DS.Font.headline; color: DS.Palette.textPrimary }
        }
        Text {
            visible: root.hasLesson
            width: parent.width
            text: root.lesson.title || ""
            textFormat: Text.PlainText
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            visible: root.hasLesson
            width: parent.width
            text: root.lesson.summary || ""
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
        Column {
            visible: root.hasLesson
            width: parent.width
            spacing: 6
            DS.ProgressBar {
                width: parent.width
                value: root.hasLesson ? root.lesson.solved / root.lesson.count : 0
                tint: DS.LeagueStyle.violet
            }
            Text {
                objectName: "lessonProgress"
                text: root.hasLesson ? Lang.translate("{0} / {1} masala", [root.lesson.solved, root.lesson.count]) : ""
                font: DS.Font.caption
                color: DS.Palette.textSecondary
            }
        }
    }
    DS.SecondaryButton {
        objectName: "openLesson"
        visible: root.hasLesson
        anchors.bottom: parent.bottom
        width: parent.width
        height: 36
        text: root.hasLesson && root.lesson.solved > 0 ? Lang.translate("Keyingi masala") : Lang.translate("Boshlash")
        onClicked: root.model.openLesson()
    }
}
