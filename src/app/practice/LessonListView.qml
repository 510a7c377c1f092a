import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Every lesson of the curriculum as a card with its progress.
Flickable {
    id: root

    required property LessonListController list
    required property PracticeFrame frame
    property bool compact: false
    readonly property real inset: compact ? 16 : 28

    objectName: "lessonList"
    contentWidth: width
    contentHeight: page.implicitHeight + 2 * inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Column {
        id: page
        width: Math.min(1200, root.width - 2 * root.inset)
        x: (root.width - width) / 2
        y: root.inset
        spacing: 20

        PracticeHeader {
            width: parent.width
            frame: root.frame
            title: Lang.translate("Darslar")
            subtitle: root.list.subtitle
        }

        DS.Card {
            width: parent.width
            height: summary.implicitHeight + 2 * padding
            Column {
                id: summary
                width: parent.width
                spacing: 8
                Text {
                    objectName: "lessonSummary"
                    text: root.list.summaryText
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textPrimary
                }
                DS.ProgressBar {
                    width: parent.width
                    value: root.list.summaryProgress
                }
            }
        }

        Grid {
            id: grid
            width: parent.width
            columns: root.compact ? 1 : Math.max(1, Math.floor((width + 16) / 340))
            columnSpacing: 16
            rowSpacing: 16
            readonly property real cardWidth: (width - (columns - 1) * columnSpacing) / columns

            Repeater {
                model: root.list.cards
                delegate: DS.PressScaleButton {
                    id: card
                    required property var modelData
                    objectName: "lesson-" + modelData.id
                    width: grid.cardWidth
                    height: 148
                    Accessible.name: modelData.numberText + " " + modelData.title
                    onClicked: root.list.selectLesson(modelData.id)
                    background: DS.Card {}
                    contentItem: Item {
                        Column {
                            anchors.fill: parent
                            anchors.margins: 18
                            spacing: 6
                            Row {
                                width: parent.width
                                spacing: 10
                                Rectangle {
                                    width: 32
                                    height: 32
                                    radius: 16
                                    color: card.modelData.complete ? DS.Palette.success : DS.Palette.surfaceSecondary
                                    Text {
                                        anchors.centerIn: parent
                                        text: card.modelData.number
                                        font: DS.Font.make(true, 700, 14)
                                        color: card.modelData.complete ? DS.Palette.forest : DS.Palette.textPrimary
                                    }
                                }
                                Text {
                                    width: parent.width - 42
                                    anchors.verticalCenter: parent.verticalCenter
                                    elide: Text.ElideRight
                                    text: card.modelData.title
                                    font: DS.Font.headline
                                    color: DS.Palette.textPrimary
                                }
                            }
                            Text {
                                width: parent.width
                                height: 36
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                text: card.modelData.summary
                                font: DS.Font.caption
                                color: DS.Palette.textSecondary
                            }
                            DS.ProgressBar {
                                width: parent.width
                                value: card.modelData.fraction
                                tint: card.modelData.complete ? DS.Palette.success : DS.Palette.accent
                            }
                            Text {
                                text: card.modelData.countText
                                font: DS.Font.caption
                                color: DS.Palette.textSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
