import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The path of stages: the stage panel with the start button and the tip of the day, then the
// winding line of steps with a trophy at the end of each stage.
Flickable {
    id: root

    required property PuzzleTrainerController trainer
    property bool compact: false
    readonly property PuzzlePathController path: trainer.path
    readonly property real inset: compact ? 16 : 28
    readonly property real pathWidth: root.path.pathWidth(width - 2 * inset)

    objectName: "puzzlePath"
    contentWidth: width
    contentHeight: page.implicitHeight + 2 * inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    // The current step sits in the middle of the view.
    function scrollToCurrent() {
        let offset = 0
        for (const stop of path.stops) {
            if (stop.scrollId === path.currentScrollId)
                break
            offset += stop.height
        }
        const target = page.y + track.y + offset - height / 2 + 60
        contentY = Math.max(0, Math.min(target, contentHeight - height))
    }

    Component.onCompleted: {
        trainer.pathAppeared()
        Qt.callLater(scrollToCurrent)
    }
    Connections {
        target: root.path
        function onShownSolvedChanged() { Qt.callLater(root.scrollToCurrent) }
    }
    Keys.onReturnPressed: path.start()

    Column {
        id: page
        width: Math.min(720, root.width - 2 * root.inset)
        x: (root.width - width) / 2
        y: root.inset / 2
        spacing: 20

        DS.Card {
            width: parent.width
            height: panel.implicitHeight + 2 * padding
            Column {
                id: panel
                width: parent.width
                spacing: 12
                Row {
                    width: parent.width
                    spacing: 14
                    Rectangle {
                        width: 56
                        height: 56
                        radius: 28
                        color: DS.Palette.surfaceSecondary
                        PieceView {
                            anchors.fill: parent
                            anchors.margins: 8
                            pieceKind: Math.max(0, root.path.stagePiece)
                            theme: BoardThemes.storedBoard
                            pieceTheme: BoardThemes.storedPieceSet
                        }
                    }
                    Column {
                        width: parent.width - 70
                        spacing: 4
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            objectName: "stageTitle"
                            width: parent.width
                            elide: Text.ElideRight
                            text: root.path.stageTitle
                            font: DS.Font.headline
                            color: DS.Palette.textPrimary
                        }
                        Text {
                            objectName: "stageCount"
                            text: root.path.stageCountText
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                    }
                }
                DS.ProgressBar {
                    width: parent.width
                    value: root.path.stageFraction
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    DS.StatPill { systemImage: "chart.xyaxis.line"; text: root.path.ratingText }
                    DS.StatPill { systemImage: "flame.fill"; text: root.path.streakText; tint: DS.Palette.orange }
                    DS.StatPill { systemImage: "checkmark.circle.fill"; text: root.path.dailyCountText; tint: DS.Palette.success }
                    DS.StatPill {
                        objectName: "pathLastChange"
                        visible: root.path.lastChangeText.length > 0
                        text: root.path.lastChangeText
                        tint: root.path.lastChangeIsLoss ? DS.Palette.danger : DS.Palette.success
                    }
                }
                DS.PrimaryButton {
                    objectName: "startSolving"
                    width: parent.width
                    large: true
                    iconName: "puzzlepiece.fill"
                    text: Lang.translate("Masala yechish")
                    onClicked: root.path.start()
                }
                Rectangle {
                    width: parent.width
                    height: tip.implicitHeight + 20
                    radius: DS.Radius.medium
                    color: DS.Palette.surfaceSecondary
                    Text {
                        id: tip
                        objectName: "pathTip"
                        anchors.fill: parent
                        anchors.margins: 10
                        wrapMode: Text.Wrap
                        text: root.path.tipText
                        font: DS.Font.body
                        color: DS.Palette.textSecondary
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.path.advanceTip()
                    }
                }
            }
        }

        Item {
            id: track
            width: root.pathWidth
            anchors.horizontalCenter: parent.horizontalCenter
            height: stopColumn.implicitHeight

            Column {
                id: stopColumn
                width: parent.width
                Repeater {
                    model: root.path.stops
                    delegate: Item {
                        id: stop
                        required property var modelData
                        width: stopColumn.width
                        height: modelData.height

                        Loader {
                            anchors.fill: parent
                            sourceComponent: stop.modelData.kind === "trophy" ? trophyComponent : stepComponent
                            property var stopData: stop.modelData
                        }
                        PieceView {
                            visible: stop.modelData.decorationPiece >= 0
                                     && root.path.showsDecorations(root.pathWidth)
                            width: 34
                            height: 34
                            opacity: 0.35
                            anchors.verticalCenter: parent.verticalCenter
                            x: stop.modelData.decorationSide < 0 ? 0 : parent.width - width
                            pieceKind: Math.max(0, stop.modelData.decorationPiece)
                            pieceColor: stop.modelData.decorationWhite ? 0 : 1
                            theme: BoardThemes.storedBoard
                            pieceTheme: BoardThemes.storedPieceSet
                        }
                    }
                }
            }
        }
    }

    Component {
        id: stepComponent
        Item {
            id: step
            readonly property var info: parent ? parent.stopData : ({})
            readonly property bool current: info.status === "current"
            readonly property bool done: info.status === "done"
            readonly property real side: current ? 72 : 58

            opacity: info.preview ? 0.5 : 1

            DS.PressScaleButton {
                objectName: "step-" + step.info.number
                width: step.side
                height: step.side
                anchors.verticalCenter: parent.verticalCenter
                x: step.width / 2 + root.path.stepOffset(step.info.number, step.width) - width / 2
                Accessible.name: step.info.accessibleName
                background: Rectangle {
                    radius: width / 2
                    color: step.done ? DS.Palette.success : step.current ? DS.Palette.accent : DS.Palette.surfaceTertiary
                    border.width: step.current ? 4 : 0
                    border.color: Qt.lighter(DS.Palette.accent, 1.3)
                }
                contentItem: Item {
                    DS.Icon {
                        visible: step.done
                        anchors.centerIn: parent
                        name: "checkmark.circle.fill"
                        size: 26
                        color: DS.Palette.forest
                    }
                    Text {
                        visible: !step.done
                        anchors.centerIn: parent
                        text: step.info.number
                        font: DS.Font.make(true, 700, step.current ? 24 : 19)
                        color: step.current ? DS.Palette.forest : DS.Palette.textSecondary
                    }
                }
                onClicked: root.path.pressStep(step.info.number)
            }
        }
    }
    Component {
        id: trophyComponent
        Item {
            id: trophy
            readonly property var info: parent ? parent.stopData : ({})
            objectName: "trophy-" + info.stage

            Column {
                anchors.centerIn: parent
                spacing: 6
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 76
                    height: 76
                    radius: 38
                    color: trophy.info.earned ? DS.Palette.gold : DS.Palette.surfaceTertiary
                    opacity: trophy.info.earned ? 1 : 0.7
                    PieceView {
                        anchors.fill: parent
                        anchors.margins: 12
                        pieceKind: Math.max(0, trophy.info.piece)
                        pieceColor: trophy.info.earned ? 0 : 1
                        theme: BoardThemes.storedBoard
                        pieceTheme: BoardThemes.storedPieceSet
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: trophy.info.title
                    font: DS.Font.caption
                    color: trophy.info.earned ? DS.Palette.textPrimary : DS.Palette.textSecondary
                }
            }
        }
    }
}
