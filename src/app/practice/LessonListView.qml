import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Every lesson of the curriculum as a card with its progress.
Flickable {
    id: root

    required property LessonListController list
    property bool compact: false
    readonly property real inset: compact ? 16 : 28

    objectName: "lessonList"
    contentWidth: width
    contentHeight: page.implicitHeight + 2 * inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: DS.ScrollBar {}

    Column {
        id: page
        width: Math.min(1100, root.width - 2 * root.inset)
        x: (root.width - width) / 2
        y: root.inset
        spacing: 22

        Column {
            width: parent.width
            spacing: 4
            Text {
                objectName: "lessonsTitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: Lang.translate("O'rganish")
                font: DS.Font.display
                color: DS.Palette.textPrimary
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: root.list.subtitle
                font: DS.Font.body
                color: DS.Palette.textSecondary
            }
        }

        DS.Card {
            width: parent.width
            height: summaryRow.implicitHeight + 2 * padding
            Row {
                id: summaryRow
                width: parent.width
                spacing: 18
                DS.Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "graduationcap.fill"
                    size: 28
                    color: DS.Palette.violet
                }
                Column {
                    width: parent.width - 46
                    spacing: 8
                    Text {
                        objectName: "lessonSummary"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: root.list.summaryText
                        font: DS.Font.headline
                        color: DS.Palette.textPrimary
                    }
                    DS.ProgressBar {
                        width: parent.width
                        value: root.list.summaryProgress
                        tint: DS.Palette.violet
                    }
                }
            }
        }

        Grid {
            id: grid
            width: parent.width
            columns: Math.max(1, Math.floor((width + spacing) / (300 + spacing)))
            spacing: root.compact ? 10 : 16
            readonly property real cardWidth: (width - (columns - 1) * spacing) / columns

            Repeater {
                model: root.list.cards
                delegate: DS.PressScaleButton {
                    id: card
                    required property var modelData
                    readonly property color tint: modelData.complete ? DS.Palette.success : DS.Palette.violet
                    objectName: "lesson-" + modelData.id
                    width: grid.cardWidth
                    height: (root.compact ? compactContent.implicitHeight + 28 : wideContent.implicitHeight + 36)
                    Accessible.name: modelData.numberText + " " + modelData.title
                    onClicked: root.list.selectLesson(modelData.id)
                    background: DS.Card {}
                    contentItem: Item {
                        Column {
                            id: wideContent
                            visible: !root.compact
                            x: 18
                            y: 18
                            width: parent.width - 36
                            spacing: 14
                            Item {
                                width: parent.width
                                height: 46
                                LessonTile { systemImage: card.modelData.systemImage }
                                Row {
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    DS.Icon {
                                        visible: card.modelData.complete
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "checkmark.circle.fill"
                                        size: 13
                                        color: DS.Palette.success
                                    }
                                    Text {
                                        objectName: "lessonBadge"
                                        text: card.modelData.complete ? Lang.translate("Tugallandi") : card.modelData.numberText
                                        font: DS.Font.make(false, card.modelData.complete ? 700 : 600, 12)
                                        color: card.modelData.complete ? DS.Palette.success : DS.Palette.textSecondary
                                    }
                                }
                            }
                            Column {
                                width: parent.width
                                spacing: 4
                                Text {
                                    width: parent.width
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    text: card.modelData.title
                                    textFormat: Text.PlainText
                                    font: DS.Font.headline
                                    color: DS.Palette.textPrimary
                                }
                                // Two lines are always kept, so the cards of a row line up. The
                                // text keeps its own height: a height set on it elides by pixels and
                                // may leave a second line out.
                                Item {
                                    width: parent.width
                                    height: Math.max(2 * fontMetrics.lineSpacing, summaryText.implicitHeight)
                                    Text {
                                        id: summaryText
                                        objectName: "lessonCardSummary"
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        text: card.modelData.summary
                                        textFormat: Text.PlainText
                                        font: DS.Font.caption
                                        color: DS.Palette.textSecondary
                                    }
                                    FontMetrics { id: fontMetrics; font: DS.Font.caption }
                                }
                            }
                            Column {
                                width: parent.width
                                spacing: 6
                                DS.ProgressBar {
                                    width: parent.width
                                    value: card.modelData.fraction
                                    tint: card.tint
                                }
                                Text {
                                    text: card.modelData.countText
                                    font: DS.Font.caption
                                    color: DS.Palette.textSecondary
                                }
                            }
                        }
                        Row {
                            id: compactContent
                            visible: root.compact
                            x: 14
                            y: 14
                            width: parent.width - 28
                            spacing: 14
                            LessonTile {
                                anchors.verticalCenter: parent.verticalCenter
                                systemImage: card.modelData.systemImage
                            }
                            Column {
                                width: parent.width - 46 - 13 - 2 * parent.spacing
                                spacing: 5
                                Row {
                                    spacing: 6
                                    Text {
                                        text: card.modelData.numberText
                                        font: DS.Font.make(false, 600, 12)
                                        color: DS.Palette.textSecondary
                                    }
                                    DS.Icon {
                                        visible: card.modelData.complete
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "checkmark.circle.fill"
                                        size: 12
                                        color: DS.Palette.success
                                    }
                                }
                                Text {
                                    width: parent.width
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    text: card.modelData.title
                                    textFormat: Text.PlainText
                                    font: DS.Font.headline
                                    color: DS.Palette.textPrimary
                                }
                                Text {
                                    objectName: "lessonCardSummary"
                                    width: parent.width
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    text: card.modelData.summary
                                    textFormat: Text.PlainText
                                    font: DS.Font.caption
                                    color: DS.Palette.textSecondary
                                }
                                Row {
                                    width: parent.width
                                    spacing: 8
                                    DS.ProgressBar {
                                        width: parent.width - compactCount.implicitWidth - 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        value: card.modelData.fraction
                                        tint: card.tint
                                    }
                                    Text {
                                        id: compactCount
                                        text: card.modelData.compactCountText
                                        font: DS.Font.caption
                                        color: DS.Palette.textSecondary
                                    }
                                }
                            }
                            DS.Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron.right"
                                size: 13
                                color: DS.Palette.textSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
