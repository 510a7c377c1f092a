import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// One lesson: its introduction with the start button, then its puzzles on the board with the
// coach, the lesson's progress, the puzzle or the completion card, and the lesson's tips beside.
Item {
    id: root

    required property LessonPracticeController lesson
    property bool compact: false
    readonly property real inset: compact ? 16 : 28

    objectName: "lessonPractice"
    // Escape is the way back to the list, as the back button is.
    Keys.onEscapePressed: lesson.back()
    readonly property Item keyboardHome: stage.item

    Component.onCompleted: {
        lesson.appeared()
        if (lesson.practicing)
            lesson.beginIfNeeded()
    }
    Component.onDestruction: lesson.disappeared()

    component BackLink: DS.PressScaleButton {
        property bool small: false
        Accessible.name: Lang.translate("Barcha darslar")
        height: small ? 24 : 36
        width: backRow.implicitWidth
        background: Item {}
        contentItem: Row {
            id: backRow
            spacing: 4
            DS.Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.left"
                size: small ? 12 : 16
                color: DS.Palette.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.translate("Barcha darslar")
                font: small ? DS.Font.make(false, 600, 12) : DS.Font.bodyEmphasis
                color: DS.Palette.accent
            }
        }
        onClicked: root.lesson.back()
    }

    Loader {
        id: stage
        anchors.fill: parent
        sourceComponent: !root.lesson.practicing ? introduction : root.compact ? compactPractice : widePractice
    }

    Component {
        id: introduction
        Item {
            id: introPage
            // Where the screen is too low for the whole introduction, the start row stays at its foot,
            // in view, and the rest scrolls above it.
            // Measured down to the tips, which stand above the start row wherever it is.
            readonly property real restHeight: root.inset + introFrame.y + introFrame.padding + tipsBlock.y + tipsBlock.height
                                               + introFrame.padding + root.inset
            readonly property bool startPinned: restHeight + introCard.spacing + startRow.height > height

            Flickable {
                objectName: "lessonIntro"
                anchors.top: parent.top
                anchors.bottom: startFoot.top
                width: parent.width
                contentWidth: width
                contentHeight: introColumn.implicitHeight + 2 * root.inset
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: DS.ScrollBar {}

                Column {
                    id: introColumn
                    x: root.inset
                    y: root.inset
                    width: parent.width - 2 * root.inset
                    spacing: 20

                    BackLink { objectName: "lessonBack" }

                    DS.Card {
                        id: introFrame
                        padding: root.compact ? 18 : 28
                        width: Math.min(760, parent.width)
                        height: introCard.implicitHeight + 2 * padding
                        Column {
                            id: introCard
                            width: parent.width
                            spacing: 18

                            Row {
                                width: parent.width
                                spacing: 16
                                LessonTile {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 64
                                    height: 64
                                    radius: 18
                                    symbolSize: 28
                                    systemImage: root.lesson.systemImage
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 80
                                    spacing: 4
                                    Text {
                                        objectName: "lessonTitle"
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        text: root.lesson.title
                                        textFormat: Text.PlainText
                                        font: root.compact ? DS.Font.title : DS.Font.display
                                        color: DS.Palette.textPrimary
                                    }
                                    Text {
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        text: root.lesson.summary
                                        textFormat: Text.PlainText
                                        font: DS.Font.body
                                        color: DS.Palette.textSecondary
                                    }
                                }
                            }
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 16 * 1.25 + 4
                                text: root.lesson.explanation
                                textFormat: Text.PlainText
                                font: DS.Font.make(false, 400, 16)
                                color: DS.Palette.textPrimary
                            }
                            Column {
                                id: tipsBlock
                                width: parent.width
                                spacing: 10
                                Text {
                                    text: Lang.translate("Eslab qoling")
                                    font: DS.Font.make(false, 700, 12)
                                    color: DS.Palette.textSecondary
                                }
                                Repeater {
                                    model: root.lesson.tips
                                    delegate: Row {
                                        required property string modelData
                                        width: introCard.width
                                        spacing: 10
                                        DS.Icon {
                                            name: "lightbulb.fill"
                                            size: 15
                                            color: DS.Palette.gold
                                        }
                                        Text {
                                            width: parent.width - 25
                                            wrapMode: Text.Wrap
                                            text: modelData
                                            textFormat: Text.PlainText
                                            font: DS.Font.make(false, 400, 15)
                                            color: DS.Palette.textPrimary
                                        }
                                    }
                                }
                            }
                            Item {
                                id: startSlot
                                width: parent.width
                                height: startRow.height
                                visible: !introPage.startPinned
                            }
                            Flow {
                                id: startRow
                                parent: introPage.startPinned ? startFoot : startSlot
                                x: introPage.startPinned ? root.inset + (root.compact ? 18 : 28) : 0
                                y: introPage.startPinned ? 6 : 0
                                width: introCard.width
                                topPadding: 6
                                spacing: root.compact ? 10 : 14
                                flow: Flow.LeftToRight
                                DS.PrimaryButton {
                                    objectName: "lessonStart"
                                    width: root.compact ? parent.width : 280
                                    large: true
                                    iconName: "play.fill"
                                    text: root.lesson.startTitle
                                    onClicked: root.lesson.startPractice()
                                }
                                // Level with the button beside it; a text's own height bound to its
                                // implicit one loops while the flow lays out again.
                                Item {
                                    width: solvedCount.implicitWidth
                                    height: root.compact ? solvedCount.implicitHeight : 54
                                    Text {
                                        id: solvedCount
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: root.lesson.solvedCountText
                                        font: DS.Font.caption
                                        color: DS.Palette.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                id: startFoot
                anchors.bottom: parent.bottom
                width: parent.width
                height: introPage.startPinned ? startRow.height + 6 + 12 : 0
                color: DS.Palette.background
                Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline; visible: introPage.startPinned }
            }
        }
    }

    Component {
        id: widePractice
        Item {
            readonly property string firstControl: "boardKeys"
            PuzzleBoardColumn {
                x: 24
                y: 24
                width: parent.width - 48 - 24 - widePanel.width
                height: parent.height - 48
                session: root.lesson.session
            }
            Flickable {
                x: parent.width - 24 - width
                y: 24
                width: 340
                height: parent.height - 48
                contentHeight: widePanel.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                PracticePanel {
                    id: widePanel
                    width: 340
                }
            }
        }
    }

    Component {
        id: compactPractice
        Item {
            readonly property string firstControl: "boardKeys"
            Flickable {
                id: compactScroll
                anchors.fill: parent
                anchors.bottomMargin: actionBar.visible ? actionBar.height : 0
                contentWidth: width
                contentHeight: compactColumn.implicitHeight + 28
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: DS.ScrollBar {}
                Column {
                    id: compactColumn
                    y: 8
                    width: parent.width
                    spacing: 14
                    PuzzleBoardColumn {
                        x: 4
                        width: parent.width - 8
                        height: implicitHeight
                        compact: true
                        // The board, whole, above the action bar.
                        maxCompactHeight: compactScroll.height - compactColumn.y - 8
                        session: root.lesson.session
                    }
                    PracticePanel {
                        x: 16
                        width: parent.width - 32
                        showsActions: false
                    }
                }
            }
            // The puzzle's actions stay in reach under the scrolling page.
            Rectangle {
                id: actionBar
                objectName: "lessonActionBar"
                visible: !root.lesson.isComplete
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: actions.implicitHeight + 18
                color: Qt.rgba(DS.Palette.surface.r, DS.Palette.surface.g, DS.Palette.surface.b, 0.94)
                Rectangle {
                    width: parent.width
                    height: 1
                    color: DS.Palette.hairline
                    opacity: 0.5
                }
                PuzzleActions {
                    id: actions
                    x: 16
                    y: 10
                    width: parent.width - 32
                    session: root.lesson.session
                    nextTitle: Lang.translate("Keyingi masala")
                    onNext: root.lesson.loadNextPuzzle()
                }
            }
        }
    }

    component PracticePanel: Column {
        id: panel
        // The compact layout pins the puzzle's actions under the page instead.
        property bool showsActions: true
        spacing: 16

        LessonCoachCard {
            width: parent.width
            lesson: root.lesson
        }

        DS.Card {
            width: parent.width
            height: progressColumn.implicitHeight + 2 * padding
            Column {
                id: progressColumn
                width: parent.width
                spacing: 12
                BackLink {
                    objectName: "lessonBack"
                    small: true
                }
                Row {
                    width: parent.width
                    spacing: 10
                    DS.Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.lesson.systemImage
                        size: 20
                        color: DS.Palette.violet
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 30
                        wrapMode: Text.Wrap
                        text: root.lesson.title
                        textFormat: Text.PlainText
                        font: DS.Font.headline
                        color: DS.Palette.textPrimary
                    }
                }
                Column {
                    width: parent.width
                    spacing: 6
                    DS.ProgressBar {
                        width: parent.width
                        value: root.lesson.progress
                        tint: DS.Palette.violet
                    }
                    Text {
                        objectName: "lessonCount"
                        text: root.lesson.countText
                        font: DS.Font.caption
                        color: DS.Palette.textSecondary
                    }
                }
            }
        }

        DS.Card {
            objectName: "lessonComplete"
            visible: root.lesson.isComplete
            width: parent.width
            height: completeColumn.implicitHeight + 2 * padding
            Column {
                id: completeColumn
                width: parent.width
                spacing: 10
                Row {
                    spacing: 8
                    DS.Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "party.popper.fill"
                        size: 17
                        color: DS.Palette.success
                    }
                    Text {
                        text: Lang.translate("Dars tugadi!")
                        font: DS.Font.headline
                        color: DS.Palette.success
                    }
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: Lang.translate("Barcha masalalarni yechdingiz. Keyingi darsga o'ting.")
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
                DS.PrimaryButton {
                    objectName: "lessonListButton"
                    width: parent.width
                    text: Lang.translate("Darslar ro'yxati")
                    onClicked: root.lesson.back()
                }
            }
        }

        DS.Card {
            objectName: "lessonPuzzle"
            visible: !root.lesson.isComplete
            width: parent.width
            height: puzzleColumn.implicitHeight + 2 * padding
            Column {
                id: puzzleColumn
                width: parent.width
                spacing: 12
                Text {
                    visible: root.lesson.session.hasRun
                    width: parent.width
                    elide: Text.ElideRight
                    text: root.lesson.session.puzzleTitle
                    textFormat: Text.PlainText
                    font: DS.Font.headline
                    color: DS.Palette.textPrimary
                }
                Text {
                    objectName: "lessonStatus"
                    visible: root.lesson.session.hasRun
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.lesson.statusText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
                SolutionText {
                    width: parent.width
                    session: root.lesson.session
                }
                Loader {
                    active: panel.showsActions
                    visible: active
                    width: parent.width
                    sourceComponent: PuzzleActions {
                        session: root.lesson.session
                        nextTitle: Lang.translate("Keyingi masala")
                        onNext: root.lesson.loadNextPuzzle()
                    }
                }
            }
        }

        DS.Card {
            width: parent.width
            height: tipsColumn.implicitHeight + 2 * padding
            Column {
                id: tipsColumn
                width: parent.width
                spacing: 8
                property bool expanded: false
                DS.PressScaleButton {
                    objectName: "lessonTipsToggle"
                    width: parent.width
                    height: 28
                    Accessible.name: Lang.translate("Dars eslatmasi")
                    background: Item {}
                    contentItem: Item {
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            DS.Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "book.fill"
                                size: 15
                                color: DS.Palette.accent
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Lang.translate("Dars eslatmasi")
                                font: DS.Font.bodyEmphasis
                                color: DS.Palette.textPrimary
                            }
                        }
                        DS.Icon {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: tipsColumn.expanded ? "chevron.down" : "chevron.right"
                            size: 13
                            color: DS.Palette.accent
                        }
                    }
                    onClicked: tipsColumn.expanded = !tipsColumn.expanded
                }
                Repeater {
                    model: tipsColumn.expanded ? root.lesson.tips : []
                    delegate: Text {
                        required property string modelData
                        width: tipsColumn.width
                        topPadding: 6
                        wrapMode: Text.Wrap
                        text: "\u2022 " + modelData
                        textFormat: Text.PlainText
                        font: DS.Font.caption
                        color: DS.Palette.textSecondary
                    }
                }
            }
        }
    }
}
