import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// One lesson: its introduction with the start button, then its puzzles on the board with the coach
// and the lesson's progress beside.
Flickable {
    id: root

    required property LessonPracticeController lesson
    property bool compact: false
    readonly property real inset: compact ? 16 : 28

    objectName: "lessonPractice"
    contentWidth: width
    contentHeight: page.implicitHeight + 2 * inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Component.onCompleted: {
        lesson.appeared()
        if (lesson.practicing)
            lesson.beginIfNeeded()
    }
    Component.onDestruction: lesson.disappeared()

    Column {
        id: page
        width: Math.min(1200, root.width - 2 * root.inset)
        x: (root.width - width) / 2
        y: root.inset
        spacing: 18

        DS.PressScaleButton {
            objectName: "lessonBack"
            height: 36
            width: back.implicitWidth
            contentItem: Row {
                id: back
                spacing: 4
                DS.Icon { name: "chevron.left"; size: 16; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                Text { text: Lang.translate("Darslar ro'yxati"); font: DS.Font.bodyEmphasis; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: root.lesson.back()
        }
        DS.ScreenTitle {
            width: parent.width
            title: root.lesson.title
            subtitle: root.lesson.summary
        }

        Column {
            objectName: "lessonIntro"
            visible: !root.lesson.practicing
            width: Math.min(parent.width, 720)
            spacing: 16
            DS.Card {
                width: parent.width
                height: intro.implicitHeight + 2 * padding
                Column {
                    id: intro
                    width: parent.width
                    spacing: 10
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: root.lesson.explanation
                        font: DS.Font.body
                        color: DS.Palette.textPrimary
                    }
                    Repeater {
                        model: root.lesson.tips
                        delegate: Text {
                            required property string modelData
                            width: intro.width
                            wrapMode: Text.Wrap
                            text: "\u2022 " + modelData
                            font: DS.Font.body
                            color: DS.Palette.textSecondary
                        }
                    }
                }
            }
            DS.PrimaryButton {
                objectName: "lessonStart"
                width: parent.width
                large: true
                text: root.lesson.startTitle
                onClicked: root.lesson.startPractice()
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.lesson.solvedCountText
                font: DS.Font.caption
                color: DS.Palette.textSecondary
            }
        }

        Grid {
            id: practice
            visible: root.lesson.practicing
            width: parent.width
            columns: root.compact ? 1 : 2
            columnSpacing: 28
            rowSpacing: 16
            readonly property real sideWidth: root.compact ? width : 340
            readonly property real boardWidth: root.compact ? width : width - sideWidth - columnSpacing

            PuzzleBoardColumn {
                width: practice.boardWidth
                // Compact: the board takes the column's width (up to 560) under its status line.
                height: root.compact ? Math.min(width, 560) + 76 : Math.max(316, root.height - 200)
                session: root.lesson.session
            }
            Column {
                width: practice.sideWidth
                spacing: 14

                LessonCoachCard {
                    width: parent.width
                    lesson: root.lesson
                }
                DS.Card {
                    width: parent.width
                    height: progress.implicitHeight + 2 * padding
                    Column {
                        id: progress
                        width: parent.width
                        spacing: 8
                        Text {
                            objectName: "lessonStatus"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: root.lesson.statusText
                            font: DS.Font.bodyEmphasis
                            color: root.lesson.isComplete ? DS.Palette.success : DS.Palette.textPrimary
                        }
                        DS.ProgressBar {
                            width: parent.width
                            value: root.lesson.progress
                        }
                        Text {
                            objectName: "lessonCount"
                            text: root.lesson.countText
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                    }
                }
                DS.PrimaryButton {
                    objectName: "lessonNext"
                    visible: root.lesson.session.isFinished
                    width: parent.width
                    text: Lang.translate("Keyingi masala")
                    onClicked: root.lesson.loadNextPuzzle()
                }
                DS.SecondaryButton {
                    objectName: "lessonHint"
                    visible: !root.lesson.session.isFinished
                    enabled: root.lesson.session.actionsEnabled && root.lesson.session.canHint
                    width: parent.width
                    text: root.lesson.session.hintTitle
                    onClicked: root.lesson.session.hint()
                }
                DS.SecondaryButton {
                    objectName: "lessonReveal"
                    visible: !root.lesson.session.isFinished
                    enabled: root.lesson.session.actionsEnabled
                    width: parent.width
                    text: Lang.translate("Yechimni ko'rsatish")
                    onClicked: root.lesson.session.revealSolution()
                }
            }
        }
    }
}
