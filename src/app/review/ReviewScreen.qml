import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The game review: the board column beside a 380-point side column (regular), or everything in one
// scrolling column under a header bar with the navigation pinned below (compact). Arrow keys step,
// Home and End jump.
Rectangle {
    id: root

    required property GameReviewController controller
    property bool compact: width < 720
    signal close()

    // PracticeStatus: 0 none.
    readonly property bool practising: controller.practiceStatus !== 0
    readonly property bool showsNavigation: controller.reviewed && !practising
    // The board's edge: beside the 380-point side column (24 around, 24 between, the bar and its gap
    // beside the board, the two player rows above and below), or the compact column's full width.
    // The board gives way first, down to 240; then the side column narrows from 380 to 320, so the
    // two never overlap. In the compact column the board also keeps to the window's height (the
    // header, both player rows and the navigation around it), so a wide, short window shows it
    // whole; only a very short one scrolls it.
    readonly property real sideWidth: Math.max(320, Math.min(380, width - 48 - 24 - 34 - 240))
    // While the engine runs, its progress card stays in sight under the board.
    property real compactStatusHeight: 0
    readonly property real compactBoardHeight: height - (4 + 48 + 8) - 2 * (40 + 10) - (showsNavigation ? 60 : 0) - 12
                                               - compactStatusHeight
    readonly property real boardSide: compact ? Math.max(120, Math.min(width - 12 - 14 - 6,
                                                                       Math.max(controller.reviewed ? 240 : 160, compactBoardHeight)))
                                              : Math.max(0, Math.min(width - 48 - 24 - sideWidth - 34, height - 48 - 104 - 20))

    objectName: "reviewScreen"
    color: DS.Palette.background
    focus: true
    Component.onCompleted: { forceActiveFocus(); controller.start() }
    Component.onDestruction: controller.stop()

    Keys.onLeftPressed: controller.stepBackward()
    Keys.onRightPressed: controller.stepForward()
    Keys.onEscapePressed: root.close()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Home) { controller.goToStart(); event.accepted = true }
        else if (event.key === Qt.Key_End) { controller.goToEnd(); event.accepted = true }
    }

    readonly property string soundText: controller.soundOn ? Lang.translate("Ovozni o'chirish") : Lang.translate("Ovozni yoqish")
    readonly property string soundSymbol: controller.soundOn ? "speaker.wave.2.fill" : "speaker.slash.fill"

    component RoundButton: DS.PressScaleButton {
        id: round
        property string symbol
        width: 30
        height: 30
        contentItem: Item {}
        background: Rectangle {
            radius: 15
            color: DS.Palette.surfaceSecondary
            DS.Icon { anchors.centerIn: parent; name: round.symbol; size: 13; color: DS.Palette.textPrimary }
        }
    }

    // The user's side stays at the bottom, also when the board is flipped.
    component PlayerRow: ReviewPlayerRow {
        // Framed to 52 beside the side column; as tall as the avatar in the compact column.
        height: root.compact ? implicitHeight : 52
        controller: root.controller
    }

    // The player rows, the evaluation bar and the board with its overlays: the shown move's squares
    // tinted in its class colour, its badge on the square's corner, the burst of a brilliant or
    // great move and the banner that names it.
    component BoardColumn: Column {
        id: column
        readonly property real barWidth: root.compact ? 14 : 24
        readonly property real barGap: root.compact ? 6 : 10
        // A compact board narrower than the window is centred, its player rows over it.
        readonly property real boardRowX: root.compact ? Math.max(6, (width - barWidth - barGap - root.boardSide) / 2) : 0
        readonly property real rowInset: root.compact ? Math.max(12, boardRowX) : barWidth + barGap
        readonly property real rowWidth: root.compact ? width - 2 * rowInset : root.boardSide

        width: root.compact ? root.width : root.boardSide + barWidth + barGap
        spacing: 10

        PlayerRow { x: column.rowInset; width: column.rowWidth; side: 1 - root.controller.userColor }
        Row {
            x: column.boardRowX
            spacing: column.barGap
            ReviewEvalBar {
                width: column.barWidth
                height: root.boardSide
                bar: root.controller.evalBar
            }
            Item {
                id: stack
                readonly property var move: root.controller.currentMove
                readonly property bool showsMove: !root.practising && move.toSquare !== undefined
                readonly property real cell: board.cell
                readonly property int square: showsMove ? move.toSquare : 0
                // The board's own placing, so the badge rides along when the board turns.
                readonly property point center: board.squareCenter(square)
                readonly property real centerX: center.x
                readonly property real centerY: center.y

                width: root.boardSide
                height: root.boardSide

                DS.Shadow {
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.18)
                    blur: 20
                    verticalOffset: 10
                }
                BoardView {
                    id: board
                    objectName: "reviewBoard"
                    anchors.fill: parent
                    model: root.controller.board
                    theme: BoardThemes.storedBoard
                    pieceTheme: BoardThemes.storedPieceSet
                    arrows: root.controller.arrows
                    moveHighlightColor: root.controller.moveHighlight
                    moveFromHighlightColor: root.controller.moveFromHighlight
                }
                MoveCelebration {
                    objectName: "reviewMoveCelebration"
                    x: stack.centerX - width / 2
                    y: stack.centerY - height / 2
                    cell: stack.cell
                    classification: stack.showsMove && stack.move.celebrated === true ? stack.move.classification : ""
                    trigger: root.controller.celebration
                    opacity: classification.length > 0 ? 1 : 0
                }
                // The shown move's badge overhangs the upper right corner of its square and pops in
                // with every move shown.
                DS.ClassificationBadge {
                    id: boardBadge
                    objectName: "reviewBoardBadge"
                    classification: stack.showsMove ? stack.move.classification : ""
                    size: stack.cell * 0.4
                    x: stack.centerX + 0.36 * stack.cell - width / 2
                    y: stack.centerY - 0.36 * stack.cell - height / 2
                    Connections {
                        target: root.controller
                        function onCelebrationChanged() {
                            if (!BoardThemes.reducedMotion)
                                pop.restart()
                        }
                    }
                    ParallelAnimation {
                        id: pop
                        NumberAnimation { target: boardBadge; property: "scale"; from: 0.2; to: 1; duration: 380; easing.type: Easing.OutBack }
                        NumberAnimation { target: boardBadge; property: "opacity"; from: 0; to: 1; duration: 200 }
                    }
                }
                ReviewCelebration {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    controller: root.controller
                }
            }
        }
        PlayerRow { x: column.rowInset; width: column.rowWidth; side: root.controller.userColor }
    }

    component StatusCard: DS.Card {
        Column {
            width: parent.width
            spacing: 12
            Row {
                visible: root.controller.failed
                spacing: 8
                DS.Icon { name: "exclamationmark.triangle.fill"; color: DS.Palette.danger; size: 18; anchors.verticalCenter: parent.verticalCenter }
                Text { objectName: "reviewFailed"; text: Lang.translate("Tahlil qilib bo'lmadi"); font: DS.Font.bodyEmphasis; color: DS.Palette.danger; anchors.verticalCenter: parent.verticalCenter }
            }
            Text {
                width: parent.width
                visible: root.controller.failed && text.length > 0
                text: root.controller.unavailableReason
                textFormat: Text.PlainText
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
            Row {
                width: parent.width
                visible: !root.controller.failed
                spacing: 10
                DS.ChessLoader { size: 18; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width - 18 - 70
                    text: Lang.translate("Dvigatel o'yinni tahlil qilmoqda…")
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textPrimary
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "reviewPercent"
                    width: 40
                    horizontalAlignment: Text.AlignRight
                    text: Math.round(root.controller.reviewProgress * 100).toLocaleString(Qt.locale(), "f", 0) + "%"
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textPrimary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            ReviewProgressBar {
                objectName: "reviewProgress"
                width: parent.width
                visible: !root.controller.failed
                value: root.controller.reviewProgress
            }
            Text {
                width: parent.width
                visible: !root.controller.failed
                text: root.controller.movesToReviewText
                textFormat: Text.PlainText
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }

    component ReviewColumn: Column {
        spacing: root.compact ? 12 : 14
        DS.Card {
            width: parent.width
            visible: root.practising
            padding: 14
            ReviewPractice { width: parent.width; controller: root.controller }
        }
        DS.Card {
            width: parent.width
            visible: !root.practising
            padding: 14
            ReviewMoveDetails { width: parent.width; controller: root.controller }
        }
        DS.PrimaryButton {
            objectName: "reviewRetry"
            width: parent.width
            visible: !root.practising && root.controller.retryCount > 0
            text: root.controller.retryButtonTitle
            iconName: "arrow.counterclockwise.circle.fill"
            onClicked: root.controller.beginPractice()
        }
        DS.Card {
            width: parent.width
            padding: 12
            ReviewGraph { width: parent.width; height: 70; controller: root.controller }
        }
        DS.Card {
            width: parent.width
            padding: 14
            ReviewStatistics { width: parent.width; controller: root.controller }
        }
        DS.Card {
            width: parent.width
            padding: 10
            ReviewMoveList { width: parent.width; height: Math.min(contentHeight, 260); controller: root.controller }
        }
        DS.SecondaryButton {
            objectName: "reviewReanalyze"
            width: parent.width
            visible: !root.practising
            text: Lang.translate("Qayta tahlil")
            iconName: "arrow.triangle.2.circlepath"
            onClicked: root.controller.reanalyze()
            Accessible.description: Lang.translate("Saqlangan tahlilni tashlab, dvigatel bilan qaytadan tahlil qilish")
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.compact ? compactLayout : regularLayout
    }

    // Regular: board column and side column.
    Component {
        id: regularLayout
    // The side column keeps to the right margin; the board column is centred in the rest.
    Item {
        BoardColumn {
            objectName: "reviewBoardColumn"
            x: 24 + (parent.width - 48 - 24 - root.sideWidth - width) / 2
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            objectName: "reviewSideColumn"
            x: parent.width - 24 - width
            y: 24
            width: root.sideWidth
            height: parent.height - 48
            spacing: 14
            DS.Card {
                id: sideHeader
                width: parent.width
                padding: 14
                Row {
                    width: parent.width
                    spacing: 8
                    DS.Icon { name: "sparkles"; color: DS.Palette.cyan; size: 20; anchors.verticalCenter: parent.verticalCenter }
                    Column {
                        width: parent.width - 20 - 3 * 30 - 5 * 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1
                        Text { text: Lang.translate("O'yin tahlili"); font: DS.Font.headline; color: DS.Palette.textPrimary }
                        Text { width: parent.width; text: root.controller.subtitle; textFormat: Text.PlainText; font: DS.Font.caption; color: DS.Palette.textSecondary; elide: Text.ElideRight }
                    }
                    RoundButton { objectName: "reviewFlip"; symbol: "arrow.up.arrow.down"; anchors.verticalCenter: parent.verticalCenter; onClicked: root.controller.flipBoard(); Accessible.name: Lang.translate("Taxtani aylantirish") }
                    RoundButton { objectName: "reviewSound"; symbol: root.soundSymbol; anchors.verticalCenter: parent.verticalCenter; onClicked: root.controller.toggleSound(); Accessible.name: root.soundText }
                    RoundButton { objectName: "reviewClose"; symbol: "xmark"; anchors.verticalCenter: parent.verticalCenter; onClicked: root.close(); Accessible.name: Lang.translate("Yopish") }
                }
            }
            Flickable {
                width: parent.width
                height: parent.height - sideHeader.height - (root.showsNavigation ? regularNav.height + 14 : 0) - 14
                visible: root.controller.reviewed
                contentHeight: regularColumn.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ReviewColumn { id: regularColumn; width: parent.width }
            }
            StatusCard { width: parent.width; visible: !root.controller.reviewed; padding: 18 }
            ReviewNavigationBar {
                id: regularNav
                visible: root.showsNavigation
                anchors.horizontalCenter: parent.horizontalCenter
                maxWidth: parent.width
                controller: root.controller
            }
        }
    }
    }

    // Compact: header bar, scrolling column, pinned navigation.
    Component {
        id: compactLayout
    Item {

        Row {
            id: compactHeader
            x: 16
            y: 4
            width: parent.width - 32
            height: 48
            spacing: 10
            DS.IconButton { objectName: "reviewCloseCompact"; iconName: "chevron.left"; size: 40; anchors.verticalCenter: parent.verticalCenter; onClicked: root.close(); Accessible.name: Lang.translate("Orqaga") }
            Column {
                width: parent.width - 3 * 40 - 3 * 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Text { text: Lang.translate("O'yin tahlili"); font: DS.Font.make(true, 700, 16); color: DS.Palette.textPrimary }
                Text { width: parent.width; text: root.controller.subtitle; textFormat: Text.PlainText; font: DS.Font.caption; color: DS.Palette.textSecondary; elide: Text.ElideRight }
            }
            DS.IconButton { objectName: "reviewFlipCompact"; iconName: "arrow.up.arrow.down"; size: 40; anchors.verticalCenter: parent.verticalCenter; onClicked: root.controller.flipBoard(true); Accessible.name: Lang.translate("Taxtani aylantirish") }
            DS.IconButton { iconName: root.soundSymbol; size: 40; anchors.verticalCenter: parent.verticalCenter; onClicked: root.controller.toggleSound(); Accessible.name: root.soundText }
        }
        Flickable {
            anchors.fill: parent
            anchors.topMargin: compactHeader.y + compactHeader.height + 8
            anchors.bottomMargin: root.showsNavigation ? compactNav.height : 0
            contentHeight: compactColumn.height + 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: compactColumn
                width: parent.width
                spacing: 10
                BoardColumn {}
                ReviewColumn { x: 12; width: parent.width - 24; visible: root.controller.reviewed }
                StatusCard { id: compactStatus; x: 12; width: parent.width - 24; visible: !root.controller.reviewed; padding: 18 }
            }
        }
        Binding {
            target: root
            property: "compactStatusHeight"
            value: compactStatus.visible ? compactStatus.height + 10 : 0
        }
        DS.Shadow {
            visible: compactNav.visible
            anchors.fill: compactNav
            color: Qt.rgba(0, 0, 0, 0.06)
            blur: 10
            verticalOffset: -2
        }
        Rectangle {
            id: compactNav
            visible: root.showsNavigation
            anchors.bottom: parent.bottom
            width: parent.width
            height: 60
            color: DS.Palette.surface
            ReviewNavigationBar {
                anchors.centerIn: parent
                width: parent.width - 24
                compact: true
                controller: root.controller
            }
        }
    }
    }
}
