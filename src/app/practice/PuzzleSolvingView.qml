import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// Solving one puzzle. Wide: the board column beside a 340 px panel (status card with the rating,
// puzzle card with the actions). Compact: a header row over the board and the puzzle card, with
// the actions pinned at the bottom.
Item {
    id: root

    required property PuzzleTrainerController trainer
    property bool compact: false
    readonly property PuzzleSession session: trainer.session

    objectName: "puzzleSolving"
    // The board takes the keyboard as the puzzle opens.
    readonly property string firstControl: "boardKeys"
    // Escape is the way back to the path, as the back button is.
    Keys.onEscapePressed: trainer.backToPath()
    // Held by the view itself (as it opens), Tab goes to its first control, not round the window.
    Keys.onTabPressed: event => {
        const first = activeFocus ? firstStop(root) : null
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
        else
            event.accepted = false
    }
    function firstStop(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible || !child.enabled)
                continue
            if (child.activeFocusOnTab)
                return child
            const inner = firstStop(child)
            if (inner)
                return inner
        }
        return null
    }
    Component.onCompleted: trainer.solvingViewAppeared()
    Component.onDestruction: trainer.solvingViewDisappeared()

    component BackButton: DS.PressScaleButton {
        objectName: "backToPath"
        width: 40
        height: 40
        Accessible.name: Lang.translate("Yo'l")
        background: Rectangle {
            radius: width / 2
            color: DS.Palette.surface
            border.width: 1
            border.color: DS.Palette.hairline
        }
        contentItem: Item {
            DS.Icon {
                anchors.centerIn: parent
                name: "chevron.left"
                size: 17
                color: DS.Palette.textPrimary
            }
        }
        onClicked: root.trainer.backToPath()
    }

    component ChangeText: Text {
        property real size: 16
        objectName: "ratingChange"
        visible: root.trainer.hasLastChange
        text: root.trainer.lastChangeText
        font: DS.Font.make(true, 700, size)
        color: root.trainer.lastChangeIsLoss ? DS.Palette.danger : DS.Palette.success
    }

    component DailyGoalText: Row {
        spacing: 4
        DS.Icon {
            visible: root.trainer.dailyGoalMet
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark.circle.fill"
            size: 13
            color: DS.Palette.success
        }
        Text {
            objectName: "dailyGoal"
            text: root.trainer.dailyGoalText
            font: root.trainer.dailyGoalMet ? DS.Font.make(false, 600, 12) : DS.Font.caption
            color: root.trainer.dailyGoalMet ? DS.Palette.success : DS.Palette.textSecondary
        }
    }

    component PuzzleInfo: Column {
        spacing: 12
        visible: root.session.hasRun
        Item {
            width: parent.width
            height: title.implicitHeight
            Text {
                id: title
                objectName: "puzzleTitle"
                width: parent.width - puzzleId.implicitWidth - 8
                elide: Text.ElideRight
                text: root.session.puzzleTitle
                textFormat: Text.PlainText
                font: DS.Font.headline
                color: DS.Palette.textPrimary
            }
            Text {
                id: puzzleId
                anchors.right: parent.right
                anchors.baseline: title.baseline
                text: root.session.puzzleId
                textFormat: Text.PlainText
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 12
                color: DS.Palette.textSecondary
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: root.session.movesToFindText
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
        SolutionText {
            width: parent.width
            session: root.session
        }
    }

    component Credit: Text {
        objectName: "puzzleCredit"
        wrapMode: Text.Wrap
        text: root.trainer.creditText
        textFormat: Text.PlainText
        font: DS.Font.make(false, 400, 10)
        color: DS.Palette.textSecondary
    }

    Rectangle {
        anchors.fill: parent
        color: DS.Palette.background
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.compact ? compactLayout : wideLayout
    }

    Component {
        id: wideLayout
        Item {
            PuzzleBoardColumn {
                x: 24
                y: 24
                width: parent.width - 48 - 24 - panel.width
                height: parent.height - 48
                session: root.session
            }
            Column {
                id: panel
                objectName: "solvingPanel"
                x: parent.width - 24 - width
                y: 24
                width: 340
                height: parent.height - 48
                spacing: 16

                DS.Card {
                    width: parent.width
                    height: statusColumn.implicitHeight + 2 * padding
                    Column {
                        id: statusColumn
                        width: parent.width
                        spacing: 12
                        Row {
                            spacing: 12
                            BackButton {}
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                DS.Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "puzzlepiece.fill"
                                    size: 17
                                    color: DS.Palette.accent
                                }
                                Text {
                                    text: Lang.translate("Masalalar")
                                    font: DS.Font.headline
                                    color: DS.Palette.textPrimary
                                }
                            }
                        }
                        Item {
                            width: parent.width
                            height: rating.implicitHeight
                            Row {
                                spacing: 8
                                Text {
                                    id: rating
                                    objectName: "solvingRating"
                                    text: root.trainer.ratingText
                                    font: DS.Font.make(true, 700, 40)
                                    color: DS.Palette.textPrimary
                                }
                                ChangeText {
                                    anchors.baseline: rating.baseline
                                    size: 16
                                }
                            }
                            Text {
                                anchors.right: parent.right
                                y: rating.baselineOffset - baselineOffset
                                text: Lang.translate("reyting")
                                font: DS.Font.caption
                                color: DS.Palette.textSecondary
                            }
                        }
                        Column {
                            width: parent.width
                            spacing: 6
                            DS.ProgressBar {
                                width: parent.width
                                value: root.trainer.dailyProgress
                                tint: DS.Palette.accent
                            }
                            DailyGoalText {}
                        }
                    }
                }
                DS.Card {
                    width: parent.width
                    height: puzzleColumn.implicitHeight + 2 * padding
                    Column {
                        id: puzzleColumn
                        width: parent.width
                        spacing: 12
                        PuzzleInfo { width: parent.width }
                        PuzzleActions {
                            width: parent.width
                            session: root.session
                            nextTitle: Lang.translate("Keyingi masala")
                            onNext: root.trainer.loadNextPuzzle()
                        }
                    }
                }
                Credit { width: parent.width }
            }
        }
    }

    Component {
        id: compactLayout
        Item {
            Flickable {
                id: compactScroll
                anchors.fill: parent
                anchors.bottomMargin: actionBar.height
                contentWidth: width
                contentHeight: page.height + 28
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: DS.ScrollBar {}

                Column {
                    id: page
                    y: 8
                    width: parent.width
                    spacing: 14

                    Item {
                        id: compactHeader
                        objectName: "compactSolvingHeader"
                        x: 16
                        width: parent.width - 32
                        height: Math.max(40, titleColumn.implicitHeight, ratingColumn.implicitHeight)
                        Row {
                            spacing: 12
                            anchors.verticalCenter: parent.verticalCenter
                            BackButton { anchors.verticalCenter: parent.verticalCenter }
                            Column {
                                id: titleColumn
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                Text {
                                    text: Lang.translate("Masalalar")
                                    font: DS.Font.make(true, 700, 30)
                                    color: DS.Palette.textPrimary
                                }
                                DailyGoalText {}
                            }
                        }
                        Column {
                            id: ratingColumn
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            Row {
                                anchors.right: parent.right
                                spacing: 6
                                ChangeText {
                                    anchors.baseline: compactRating.baseline
                                    size: 14
                                }
                                Text {
                                    id: compactRating
                                    objectName: "solvingRating"
                                    text: root.trainer.ratingText
                                    font: DS.Font.make(true, 700, 30)
                                    color: DS.Palette.textPrimary
                                }
                            }
                            Text {
                                anchors.right: parent.right
                                text: Lang.translate("reyting")
                                font: DS.Font.caption
                                color: DS.Palette.textSecondary
                            }
                        }
                    }
                    PuzzleBoardColumn {
                        x: 4
                        width: parent.width - 8
                        height: implicitHeight
                        compact: true
                        // The board, whole, between the header and the action bar.
                        maxCompactHeight: compactScroll.height - page.y - compactHeader.height - page.spacing - 8
                        session: root.session
                    }
                    DS.Card {
                        x: 16
                        width: parent.width - 32
                        visible: root.session.hasRun
                        height: compactInfo.implicitHeight + 2 * padding
                        PuzzleInfo {
                            id: compactInfo
                            width: parent.width
                        }
                    }
                    Credit {
                        x: 16
                        width: parent.width - 32
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
            // The actions stay in reach under the scrolling page.
            Rectangle {
                id: actionBar
                objectName: "puzzleActionBar"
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
                    session: root.session
                    nextTitle: Lang.translate("Keyingi masala")
                    onNext: root.trainer.loadNextPuzzle()
                }
            }
        }
    }
}
