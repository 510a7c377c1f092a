import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The path of stages over its floor: the tip of the day pinned above, the stage panel with the
// start button pinned below, and between them the winding line of steps, oldest at the bottom.
Item {
    id: root

    required property PuzzleTrainerController trainer
    property bool compact: false
    readonly property PuzzlePathController path: trainer.path
    readonly property real pathWidth: path.pathWidth(width)
    readonly property real columnWidth: Math.min(620, width)

    objectName: "puzzlePath"
    clip: true

    // The current step in the middle of what the header and the panel leave visible.
    function scrollToCurrent(animated) {
        let offset = 0
        let rowHeight = 0
        for (const stop of path.stops) {
            if (stop.scrollId === path.currentScrollId) {
                rowHeight = stop.height
                break
            }
            offset += stop.height
        }
        const visibleMiddle = (header.height + height - panel.height) / 2
        const target = track.y + offset + rowHeight / 2 - visibleMiddle
        const clamped = Math.max(0, Math.min(target, scroller.contentHeight - scroller.height))
        scrollAnimation.stop()
        if (animated && !DS.Motion.reduced) {
            scrollAnimation.to = clamped
            scrollAnimation.start()
        } else {
            scroller.contentY = clamped
        }
    }

    Component.onCompleted: {
        trainer.pathAppeared()
        scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
        Qt.callLater(scrollToCurrent, false)
    }
    onHeightChanged: Qt.callLater(scrollToCurrent, false)
    Connections {
        target: root.path
        function onShownSolvedChanged() { Qt.callLater(root.scrollToCurrent, true) }
    }
    // Return starts the current step, unless the keyboard is on a control: that one takes it.
    Shortcut {
        enabled: root.visible && !(root.Window.activeFocusItem && root.Window.activeFocusItem.activeFocusOnTab)
        sequences: ["Return", "Enter"]
        onActivated: root.path.start()
    }

    PathFloor {
        anchors.fill: parent
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: track.y + track.height + 24 + panel.height
        boundsBehavior: Flickable.StopAtBounds

        NumberAnimation {
            id: scrollAnimation
            target: scroller
            property: "contentY"
            duration: 600
            easing.type: Easing.InOutQuad
        }

        Item {
            id: track
            objectName: "pathTrack"
            width: root.pathWidth
            // From the rows' heights, not the column's layout, which is only done before a frame.
            height: root.path.stops.reduce((sum, stop) => sum + stop.height, 0)
            x: (root.width - width) / 2
            y: header.height + 24

            // A row of dots from stop to stop, leaving and entering each one vertically.
            Canvas {
                id: line
                anchors.fill: parent
                property var points: {
                    const result = []
                    let y = 0
                    for (const stop of root.path.stops) {
                        const offset = stop.kind === "step" ? root.path.stepOffset(stop.number, root.pathWidth) : 0
                        result.push(Qt.point(width / 2 + offset, y + stop.height / 2))
                        y += stop.height
                    }
                    return result
                }
                property color dotColor: DS.Palette.textSecondary
                onPointsChanged: requestPaint()
                onDotColorChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    if (points.length < 2)
                        return
                    ctx.fillStyle = Qt.rgba(dotColor.r, dotColor.g, dotColor.b, 0.35)
                    const spacing = 14
                    let sinceDot = spacing
                    let previous = points[0]
                    const dot = p => {
                        ctx.beginPath()
                        ctx.arc(p.x, p.y, 2.5, 0, 2 * Math.PI)
                        ctx.fill()
                    }
                    dot(previous)
                    sinceDot = 0
                    for (let i = 1; i < points.length; ++i) {
                        const p = points[i - 1], q = points[i]
                        const m = (p.y + q.y) / 2
                        for (let step = 1; step <= 64; ++step) {
                            const t = step / 64, u = 1 - t
                            const x = u * u * u * p.x + 3 * u * u * t * p.x + 3 * u * t * t * q.x + t * t * t * q.x
                            const y = u * u * u * p.y + 3 * u * u * t * m + 3 * u * t * t * m + t * t * t * q.y
                            sinceDot += Math.hypot(x - previous.x, y - previous.y)
                            previous = Qt.point(x, y)
                            if (sinceDot >= spacing) {
                                dot(previous)
                                sinceDot = 0
                            }
                        }
                    }
                }
            }

            Column {
                id: stopColumn
                width: parent.width
                Repeater {
                    model: root.path.stops
                    delegate: Item {
                        id: row
                        required property var modelData
                        required property int index
                        readonly property bool isStep: modelData.kind === "step"
                        readonly property real offset: isStep ? root.path.stepOffset(modelData.number, root.pathWidth) : 0
                        readonly property int side: modelData.decorationSide

                        width: stopColumn.width
                        height: modelData.height

                        PieceView {
                            visible: row.modelData.decorationPiece >= 0 && root.path.showsDecorations(root.pathWidth)
                            width: 58
                            height: 58
                            opacity: 0.22
                            rotation: -12 * row.side
                            x: row.width / 2 - width / 2 + Math.min(190, root.pathWidth * 0.36) * row.side
                            y: row.height / 2 - height / 2 + 8
                            pieceKind: Math.max(0, row.modelData.decorationPiece)
                            // Black pieces vanish on the dark floor; there every decoration is white.
                            pieceColor: row.modelData.decorationWhite || DS.Palette.dark ? 0 : 1
                            theme: BoardThemes.board("ink")
                            pieceTheme: BoardThemes.storedPieceSet
                        }

                        DS.PressScaleButton {
                            id: stepButton
                            visible: row.isStep
                            objectName: row.isStep ? "step-" + row.modelData.number : ""
                            width: stepView.implicitWidth
                            height: stepView.implicitHeight
                            x: row.width / 2 + row.offset - width / 2
                            y: (row.height - height) / 2
                            opacity: row.modelData.preview ? 0.5 : 1
                            focusPolicy: Qt.NoFocus
                            Accessible.name: row.isStep ? row.modelData.accessibleName : ""
                            // Whether it is solved, next, or not open yet.
                            Accessible.description: {
                                Lang.revision
                                const status = row.isStep ? row.modelData.status : ""
                                return status === "done" ? Lang.translate("Yechilgan")
                                     : status === "current" ? Lang.translate("Navbatdagi") : Lang.translate("Yopiq")
                            }
                            background: Item {}
                            contentItem: PathStep {
                                id: stepView
                                number: row.isStep ? row.modelData.number : 0
                                status: row.isStep ? row.modelData.status : "locked"
                                markerOnLeft: row.isStep && row.modelData.markerOnLeft
                            }
                            onClicked: root.path.pressStep(row.modelData.number)
                        }

                        PathTrophy {
                            visible: !row.isStep
                            objectName: row.isStep ? "" : "trophy-" + row.modelData.stage
                            anchors.centerIn: parent
                            kind: row.isStep ? 0 : row.modelData.piece
                            earned: !row.isStep && row.modelData.earned
                            title: row.isStep ? "" : row.modelData.title
                        }
                    }
                }
            }
        }
    }

    // The tip of the day; a press shows the next one.
    Item {
        id: header
        width: root.columnWidth
        height: tipRow.height + 12
        x: (root.width - width) / 2

        Row {
            id: tipRow
            x: 16
            y: 8
            width: parent.width - 32
            height: Math.max(tipIcon.height, bubble.height)
            spacing: 12

            Item {
                id: tipIcon
                width: 46
                height: 46
                anchors.verticalCenter: parent.verticalCenter
                DS.Shadow {
                    anchors.fill: parent
                    cornerRadius: 23
                    blur: 16
                    verticalOffset: 3
                    color: Qt.rgba(0x7C / 255, 0x6C / 255, 0xF2 / 255, 0.35)
                }
                // A circle turned by 45° makes the horizontal gradient run from the top left.
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    rotation: 45
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: DS.Palette.violet }
                        GradientStop { position: 1; color: DS.Palette.periwinkle }
                    }
                }
                DS.Icon {
                    anchors.centerIn: parent
                    name: "graduationcap.fill"
                    size: 22
                    color: "white"
                }
            }
            TipBubble {
                id: bubble
                width: parent.width - tipIcon.width - parent.spacing
                height: tip.implicitHeight + 22
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    id: tip
                    objectName: "pathTip"
                    x: 14
                    y: 11
                    width: parent.width - 28
                    wrapMode: Text.Wrap
                    text: root.path.tipText
                    font: DS.Font.make(false, 500, 15)
                    color: DS.Palette.textPrimary
                    // The next tip rises into place.
                    onTextChanged: if (!DS.Motion.reduced) tipArrives.restart()
                    transform: Translate { id: tipShift }
                    ParallelAnimation {
                        id: tipArrives
                        NumberAnimation { target: tip; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutQuad }
                        NumberAnimation { target: tipShift; property: "y"; from: 10; to: 0; duration: 300; easing.type: Easing.OutBack }
                    }
                }
            }
        }
        // The keyboard presses it with Return or Space as the mouse does; it reads as the tip.
        DS.PressScaleButton {
            objectName: "tipButton"
            anchors.fill: tipRow
            scale: 1
            text: tip.text
            Accessible.description: Lang.translate("Keyingi maslahat")
            onClicked: root.path.advanceTip()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }

    // The stage panel: stage, rating, streak and today's count, the stage bar and the start button.
    Item {
        id: panel
        objectName: "stagePanel"
        // The page ends above the compact tab bar, so the panel floats there as in the wide layout.
        readonly property real sideInset: root.compact ? 8 : 16
        width: Math.min(620, root.width - 2 * sideInset)
        height: panelColumn.implicitHeight + 32
        x: (root.width - width) / 2
        y: root.height - height - sideInset

        DS.Shadow {
            anchors.fill: panelSurface
            cornerRadius: 24
            blur: 32
            verticalOffset: -2
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            id: panelSurface
            width: parent.width
            height: parent.height
            radius: 24
            color: DS.Palette.surface
            border.width: 1
            border.color: DS.Palette.hairline
        }

        Column {
            id: panelColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            Item {
                width: parent.width
                height: Math.max(stageText.implicitHeight, pills.height)
                Column {
                    id: stageText
                    width: parent.width - pills.width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "stageTitle"
                        width: parent.width
                        elide: Text.ElideRight
                        text: root.path.stageTitle.toUpperCase()
                        font: DS.Font.badge
                        color: DS.Palette.textSecondary
                    }
                    Row {
                        spacing: 6
                        Text {
                            id: rating
                            objectName: "pathRating"
                            text: root.path.ratingText
                            font: DS.Font.make(true, 800, 30)
                            color: DS.Palette.textPrimary
                        }
                        Text {
                            objectName: "pathLastChange"
                            visible: root.path.lastChangeText.length > 0
                            anchors.baseline: rating.baseline
                            text: root.path.lastChangeText
                            font: DS.Font.make(true, 700, 15)
                            color: root.path.lastChangeIsLoss ? DS.Palette.danger : DS.Palette.success
                        }
                        Text {
                            anchors.baseline: rating.baseline
                            text: Lang.translate("reyting")
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                    }
                }
                Row {
                    id: pills
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    DS.StatPill {
                        objectName: "pathStreak"
                        systemImage: "flame.fill"
                        text: root.path.streakText
                        tint: DS.Palette.orange
                    }
                    DS.StatPill {
                        objectName: "pathDaily"
                        systemImage: "target"
                        text: root.path.dailyCountText
                        tint: DS.Palette.accent
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width - stagePiece.width - stageCount.width - 2 * parent.spacing
                    height: 12
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: DS.Palette.surfaceSecondary
                    }
                    Rectangle {
                        objectName: "stageBar"
                        readonly property real fraction: root.path.stageFraction
                        width: Math.max(fraction > 0 ? 12 : 0, parent.width * fraction)
                        height: parent.height
                        radius: height / 2
                        visible: width > 0
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: DS.Palette.success }
                            GradientStop { position: 1; color: DS.Palette.accent }
                        }
                    }
                }
                Rectangle {
                    id: stagePiece
                    width: 30
                    height: 30
                    radius: 8
                    color: Qt.rgba(0xF2 / 255, 0xB8 / 255, 0x4B / 255, 0.22)
                    PieceView {
                        anchors.fill: parent
                        pieceColor: 0
                        pieceKind: Math.max(0, root.path.stagePiece)
                        theme: BoardThemes.board("ink")
                        pieceTheme: BoardThemes.storedPieceSet
                    }
                }
                Text {
                    id: stageCount
                    objectName: "stageCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.path.stageCountText
                    font: DS.Font.make(true, 700, 13)
                    color: DS.Palette.textSecondary
                }
            }

            DS.PrimaryButton {
                objectName: "startSolving"
                width: parent.width
                large: true
                iconName: "play.fill"
                text: Lang.translate("Masala yechish")
                onClicked: root.path.start()
            }
        }
    }
}
