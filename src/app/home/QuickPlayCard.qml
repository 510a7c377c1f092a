import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The dark hero card: a time control, then an online game, a bot game or a game on one board.
Item {
    id: root

    required property HomeController home
    property bool compact: false
    signal botRequested()

    objectName: "quickPlayCard"
    implicitHeight: controls.implicitHeight

    DS.Shadow {
        anchors.fill: frame
        cornerRadius: frame.radius
        color: Qt.rgba(DS.Palette.navy.r, DS.Palette.navy.g, DS.Palette.navy.b, 0.25)
        blur: 18
        verticalOffset: 8
    }
    Rectangle {
        id: frame
        anchors.fill: parent
        radius: DS.Radius.large
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: DS.Palette.navy }
            GradientStop { position: 1; color: DS.Palette.indigo }
        }
    }
    // The decoration, cut at the card's edge: a faded checker square and a white knight.
    Item {
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        Item {
            id: decoration
            readonly property real side: root.compact ? 170 : 260
            readonly property real knight: root.compact ? 82 : 155
            width: side
            height: side
            // Wide: 36 in from the trailing edge, and never over the controls (the knight turned by
            // 6 degrees reaches 8 past its frame) when the card is narrow.
            x: root.compact ? parent.width - side / 2 - 40 + 18
                            : Math.max(parent.width - side - 36, controls.x + controls.width + 16 - (side - decoration.knight) / 2)
            y: root.compact ? -40 : (parent.height - side) / 2
            Canvas {
                id: checker
                anchors.fill: parent
                rotation: -12
                opacity: 0.2
                onPaint: {
                    const ctx = getContext("2d")
                    const d = width / 5
                    ctx.reset()
                    ctx.fillStyle = "white"
                    for (let r = 0; r < 5; ++r)
                        for (let c = 0; c < 5; ++c)
                            if ((r + c) % 2 === 0)
                                ctx.fillRect(c * d, r * d, d, d)
                    // Fades out from the centre.
                    const fade = ctx.createRadialGradient(width / 2, height / 2, 0, width / 2, height / 2, width / 2)
                    fade.addColorStop(0, "black")
                    fade.addColorStop(0.45, Qt.rgba(0, 0, 0, 0.75))
                    fade.addColorStop(1, "transparent")
                    ctx.globalCompositeOperation = "destination-in"
                    ctx.fillStyle = fade
                    ctx.fillRect(0, 0, width, height)
                }
                onWidthChanged: requestPaint()
            }
            PieceView {
                id: knight
                anchors.centerIn: parent
                width: decoration.knight
                height: width
                rotation: -6
                pieceColor: 0
                pieceKind: 1
                theme: BoardThemes.board("ink")
                pieceTheme: BoardThemes.storedPieceSet
            }
        }
    }

    Column {
        id: controls
        readonly property real pad: root.compact ? 18 : 24
        x: pad
        width: root.compact ? root.width - 2 * pad : Math.min(root.width - 2 * pad - 160, 4 * 84 + 3 * 8 + 32)
        topPadding: pad
        bottomPadding: pad
        spacing: 14

        Text {
            width: parent.width
            text: root.compact ? Lang.translate("Jonli raqib bilan\nonlayn") : Lang.translate("Jonli raqib bilan onlayn")
            font: DS.Font.title
            color: "white"
            wrapMode: Text.Wrap
        }
        Grid {
            id: chips
            columns: 4
            columnSpacing: 8
            rowSpacing: 8
            readonly property real chipWidth: root.compact ? (controls.width - 3 * columnSpacing) / 4 : 84
            Repeater {
                model: ["1+0", "2+1", "3+0", "3+2", "5+0", "10+0", "15+10", "30+0"]
                DS.TimeChip {
                    required property string modelData
                    width: chips.chipWidth
                    onDark: true
                    label: modelData
                    selected: modelData === root.home.timeLabel
                    onClicked: root.home.chooseTime(modelData)
                }
            }
        }
        DS.PrimaryButton {
            objectName: "playOnline"
            width: Math.min(368, parent.width)
            large: true
            iconName: "globe"
            text: root.home.playOnlineLabel
            onClicked: root.home.playOnline()
        }
        Row {
            width: Math.min(368, parent.width)
            spacing: 8
            DS.SecondaryButton {
                objectName: "playBot"
                width: (parent.width - 8) / 2
                onDark: true
                iconName: "cpu"
                text: Lang.translate("Botga qarshi")
                onClicked: root.botRequested()
            }
            DS.SecondaryButton {
                objectName: "playOneBoard"
                width: (parent.width - 8) / 2
                onDark: true
                iconName: "rectangle.split.2x1"
                text: Lang.translate("Bir taxtada")
                onClicked: root.home.playOnOneBoard()
            }
        }
    }
}
