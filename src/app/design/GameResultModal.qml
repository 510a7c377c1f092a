import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// The card over the board of a finished game: who won and how, the rating when the caller has
// one, up to three counts from the quick review, and the way on. It holds no game logic: every
// value comes in, every action goes out as a signal, and the caller decides whether it closes.
Item {
    id: root

    property bool open: false
    property string title
    property string reason
    // The time control as a short text ("5 daq"); names the new-game button.
    property string timeLabel
    // {classification, count, isAnimated}, at most three.
    property var statItems: []
    property bool isReviewing: false
    // How far the quick review is, 0 to 1, while it runs; -1 when that is not known.
    property real reviewProgress: -1
    // The height the card may take, centred on the board: the board's own, or where the board
    // stands between its player bars, theirs too.
    property real cardRoom: height
    // A number, or undefined: then no rating block.
    property var rating: undefined
    property int ratingDelta: 0
    property string ratingLabel
    // The online game's league result, {counted, promoted, skipped, tier}: carried for the hosts;
    // nothing on the card depends on it (a promotion has its own overlay).
    property var league: ({})
    // Why the game just played is not on disk; empty when it is.
    property string storageNote

    signal dismissed()
    signal reviewRequested()
    signal newGameRequested()
    signal rematchRequested()

    readonly property string newGameTitle: timeLabel.length > 0 ? Lang.translate("Yangi {0}", [timeLabel])
                                                                 : Lang.translate("Yangi o'yin")
    readonly property bool hasAnimatedTile: statItems.some(item => item.isAnimated === true)
    readonly property bool hasRating: typeof rating === "number"
    // The swing of the brilliant and great tiles between their two looks, 0 to 1 and back.
    property real pulse: 0
    // The card is never narrower than what it holds: the title's longest word at its least size,
    // each tile's title at its least, a choice's label whole. Over a small board it spills past
    // the board's edges, within the window.
    readonly property real minimumCardWidth: 2 * (12 + 18) + Math.max(titleWord.advanceWidth + 2 * 30 + 2,
        tiles.count * widestTile + Math.max(0, tiles.count - 1) * 8,
        Math.max(newGameMetrics.advanceWidth, rematchMetrics.advanceWidth) + 2 * choices.labelPadding + 2)
    readonly property real widestTile: {
        let widest = 0
        for (let i = 0; i < tiles.count; ++i) {
            const tile = tiles.itemAt(i)
            if (tile)
                widest = Math.max(widest, tile.implicitWidth)
        }
        return widest
    }
    TextMetrics {
        id: titleWord
        font: DS.Font.make(true, 800, 18)
        text: root.title.split(/\s+/).reduce((a, b) => b.length > a.length ? b : a, "")
    }
    TextMetrics {
        id: titleWordFull
        font: DS.Font.make(true, 800, 26)
        text: titleWord.text
    }

    objectName: "resultModal"
    // It comes in scaling up from 0.94 as it fades in and leaves the same way; while it leaves it
    // takes no more clicks. Reduced motion shows and hides it at once.
    visible: open || disappear.running
    enabled: open
    opacity: 0
    onOpenChanged: transit()
    Component.onCompleted: transit()
    // The board under it takes no keys; Escape dismisses it as a click beside the card does.
    DS.CoverGuard {
        cover: root
        active: root.open
        holdsReader: true
    }
    Keys.onEscapePressed: root.dismissed()

    function transit() {
        appear.stop()
        disappear.stop()
        if (DS.Motion.reduced) {
            opacity = 1
            card.scale = 1
        } else if (open) {
            appear.restart()
        } else if (opacity > 0) {
            disappear.restart()
        }
    }

    ParallelAnimation {
        id: appear
        NumberAnimation { target: root; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutQuad }
        NumberAnimation { target: card; property: "scale"; from: 0.94; to: 1; duration: 260; easing.type: Easing.OutBack }
    }
    ParallelAnimation {
        id: disappear
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: 180; easing.type: Easing.InQuad }
        NumberAnimation { target: card; property: "scale"; to: 0.94; duration: 180; easing.type: Easing.InQuad }
    }

    SequentialAnimation on pulse {
        running: root.open && root.hasAnimatedTile && !DS.Motion.reduced
        loops: Animation.Infinite
        onRunningChanged: if (!running) root.pulse = 0
        NumberAnimation { to: 1; duration: 1400; easing.type: Easing.InOutQuad }
        NumberAnimation { to: 0; duration: 1400; easing.type: Easing.InOutQuad }
    }

    Rectangle {
        objectName: "resultDim"
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.6)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.dismissed()
            onWheel: wheel => wheel.accepted = true
        }
    }

    // Shrinks the card on a board too small to hold it.
    Item {
        anchors.centerIn: parent
        width: card.width
        height: card.height
        scale: Math.min(1, (Math.max(root.height, root.cardRoom) - 16) / Math.max(1, card.height))

        Item {
            id: card
            objectName: "resultCard"
            width: Math.min(Math.max(root.minimumCardWidth, Math.min(374, root.width - 16)),
                            Math.max(root.minimumCardWidth, root.Window.width - 16))
            height: rows.implicitHeight + 2 * 18

            DS.Shadow {
                anchors.fill: parent
                cornerRadius: 20
                color: Qt.rgba(0, 0, 0, 0.55)
                blur: 25
                verticalOffset: 12
            }
            Rectangle {
                anchors.fill: parent
                radius: 20
                // The card darkens towards its buttons; in the light look it stays light.
                gradient: Gradient {
                    GradientStop { position: 0; color: DS.Palette.surface }
                    GradientStop { position: 1; color: DS.Palette.dark ? Qt.rgba(17 / 255, 22 / 255, 32 / 255, 1) : DS.Palette.surfaceSecondary }
                }
                border.width: 1
                border.color: DS.Palette.hairline
            }
            // Clicks on the card do not reach the dimmed layer.
            MouseArea { anchors.fill: parent }

            Column {
                id: rows
                x: 12 + 18
                y: 18
                width: card.width - 2 * (12 + 18)
                spacing: 16

                Column {
                    width: parent.width
                    topPadding: 2
                    spacing: 4
                    Text {
                        objectName: "resultHeadline"
                        width: parent.width
                        leftPadding: 30
                        rightPadding: 30
                        horizontalAlignment: Text.AlignHCenter
                        // A long word shrinks the title rather than break; the size is worked out
                        // here, as a fitted text keeps the height of its unfitted lines.
                        wrapMode: Text.WordWrap
                        text: root.title
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        font: DS.Font.make(true, 800, Math.max(18, Math.min(26, Math.floor(26 * (width - leftPadding - rightPadding)
                                                                                      / Math.max(1, titleWordFull.advanceWidth)))))
                        color: DS.Palette.textPrimary
                    }
                    Text {
                        objectName: "resultReason"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: root.reason
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        font: DS.Font.make(true, 500, 13.5)
                        color: DS.Palette.textSecondary
                    }
                    Text {
                        objectName: "resultStorageNote"
                        width: parent.width
                        visible: text.length > 0
                        topPadding: 4
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: root.storageNote
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        font: DS.Font.caption
                        color: DS.Palette.danger
                    }
                }

                Column {
                    objectName: "resultRating"
                    visible: root.hasRating
                    // Read as one line: the label, the rating and its change.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.ratingLabel + ": " + (root.hasRating ? root.rating : "")
                                     + (root.ratingDelta > 0 ? " +" + root.ratingDelta : root.ratingDelta < 0 ? " " + root.ratingDelta : "")
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 2
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 8
                        DS.Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "bolt.fill"
                            size: 22
                            color: DS.Palette.gold
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.hasRating ? root.rating : ""
                            font: DS.Font.make(true, 900, 28)
                            color: DS.Palette.textPrimary
                        }
                        Text {
                            objectName: "resultRatingDelta"
                            visible: root.ratingDelta !== 0
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.verticalCenterOffset: -4
                            text: root.ratingDelta > 0 ? "+" + root.ratingDelta : String(root.ratingDelta)
                            font: DS.Font.make(true, 700, 15)
                            color: root.ratingDelta > 0 ? DS.Palette.success : DS.Palette.danger
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.ratingLabel
                        textFormat: Text.PlainText
                        font: DS.Font.make(true, 700, 11.5)
                        color: DS.Palette.textSecondary
                    }
                }

                Row {
                    objectName: "reviewCounts"
                    width: parent.width
                    spacing: 8
                    Repeater {
                        id: tiles
                        model: root.statItems
                        DS.GameResultTile {
                            required property var modelData
                            width: (parent.width - (root.statItems.length - 1) * 8) / Math.max(1, root.statItems.length)
                            height: 56
                            classification: modelData.classification
                            count: modelData.count || 0
                            isAnimated: modelData.isAnimated === true
                            isReviewing: root.isReviewing
                            glow: root.pulse
                        }
                    }
                }

                DS.ProgressBar {
                    objectName: "quickReviewProgress"
                    visible: root.isReviewing
                    width: parent.width
                    height: 4
                    // Until the engine reports, a sliver says the review has begun.
                    value: Math.max(0.03, root.reviewProgress)
                    Behavior on value { enabled: !DS.Motion.reduced; NumberAnimation { duration: 250 } }
                }

                DS.PressScaleButton {
                    id: reviewButton
                    objectName: "reviewButton"
                    width: parent.width
                    height: 46
                    text: Lang.translate("O'yin tahlili")
                    Accessible.name: text
                    background: Item {
                        DS.Shadow {
                            anchors.fill: parent
                            cornerRadius: 12
                            color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b,
                                           reviewButton.hovered ? 0.35 : 0.18)
                            blur: 8
                            verticalOffset: 3
                        }
                        Shape {
                            anchors.fill: parent
                            ShapePath {
                                strokeWidth: -1
                                fillGradient: LinearGradient {
                                    x1: 0; y1: 0
                                    x2: reviewButton.width; y2: reviewButton.height
                                    GradientStop { position: 0; color: Qt.lighter(DS.Palette.accent, reviewButton.hovered ? 1.18 : 1.08) }
                                    GradientStop { position: 1; color: Qt.darker(DS.Palette.accent, reviewButton.hovered ? 0.96 : 1.08) }
                                }
                                PathSvg { path: root.roundedRect(reviewButton.width, reviewButton.height, 12) }
                            }
                        }
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            DS.Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "star.circle.fill"
                                size: 18
                                color: DS.Palette.forest
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: reviewButton.text
                                font: DS.Font.make(true, 700, 16.5)
                                color: DS.Palette.forest
                            }
                        }
                    }
                    onClicked: root.reviewRequested()
                }

                // New game and play again share a row while both labels fit at their full size;
                // a longer title (Russian "Новая партия 10 мин") stacks them instead of shrinking.
                Grid {
                    id: choices
                    objectName: "resultChoices"
                    readonly property font labelFont: DS.Font.make(true, 700, 14.5)
                    readonly property real labelPadding: 8
                    readonly property real halfWidth: (width - 10) / 2
                    readonly property bool stacked: Math.max(newGameMetrics.advanceWidth, rematchMetrics.advanceWidth)
                                                    > halfWidth - 2 * labelPadding
                    width: parent.width
                    columns: stacked ? 1 : 2
                    rowSpacing: 10
                    columnSpacing: 10
                    TextMetrics { id: newGameMetrics; font: choices.labelFont; text: root.newGameTitle }
                    TextMetrics { id: rematchMetrics; font: choices.labelFont; text: Lang.translate("Yana o'ynash") }
                    Repeater {
                        model: [
                            { name: "newGameButton", text: root.newGameTitle },
                            { name: "rematchButton", text: Lang.translate("Yana o'ynash") }
                        ]
                        DS.PressScaleButton {
                            id: choice
                            required property var modelData
                            required property int index
                            objectName: modelData.name
                            width: choices.stacked ? choices.width : choices.halfWidth
                            height: 42
                            text: modelData.text
                            Accessible.name: text
                            background: Rectangle {
                                radius: 10
                                color: Qt.rgba(DS.Palette.surfaceSecondary.r, DS.Palette.surfaceSecondary.g,
                                               DS.Palette.surfaceSecondary.b, choice.hovered ? 0.95 : 1)
                                border.width: 1
                                border.color: DS.Palette.hairline
                            }
                            contentItem: Text {
                                objectName: choice.objectName + "Label"
                                leftPadding: choices.labelPadding
                                rightPadding: choices.labelPadding
                                text: choice.text
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font: choices.labelFont
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: DS.Palette.textPrimary
                            }
                            onClicked: index === 0 ? root.newGameRequested() : root.rematchRequested()
                        }
                    }
                }
            }

            DS.PressScaleButton {
                objectName: "closeResult"
                x: card.width - width - 12 - 18 + 4
                y: 18
                width: 28
                height: 28
                Accessible.name: Lang.translate("Yopish")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                ToolTip.delay: 600
                background: Rectangle { radius: width / 2; color: DS.Palette.surfaceSecondary }
                contentItem: Item {
                    DS.Icon {
                        anchors.centerIn: parent
                        name: "xmark"
                        size: 12
                        color: DS.Palette.textSecondary
                    }
                }
                onClicked: root.dismissed()
            }
        }
    }

    function roundedRect(w, h, r) {
        return "M " + r + " 0 H " + (w - r) + " A " + r + " " + r + " 0 0 1 " + w + " " + r
            + " V " + (h - r) + " A " + r + " " + r + " 0 0 1 " + (w - r) + " " + h
            + " H " + r + " A " + r + " " + r + " 0 0 1 0 " + (h - r)
            + " V " + r + " A " + r + " " + r + " 0 0 1 " + r + " 0 Z"
    }
}
