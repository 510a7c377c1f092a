import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as GE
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

    GE.DropShadow {
        anchors.fill: frame
        source: frame
        color: Qt.rgba(DS.Palette.navy.r, DS.Palette.navy.g, DS.Palette.navy.b, 0.25)
        radius: 18
        samples: 37
        verticalOffset: 8
    }
    Rectangle {
        id: frame
        anchors.fill: parent
        radius: DS.Radius.large
        color: DS.Palette.navy
    }
    Item {
        id: clipped
        anchors.fill: parent
        layer.enabled: true
        layer.effect: GE.OpacityMask { maskSource: frame }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: DS.Palette.navy }
                GradientStop { position: 1; color: DS.Palette.indigo }
            }
        }
        // The decoration: a faded checker square and a white knight, at the trailing side.
        Item {
            id: decoration
            readonly property real side: root.compact ? 170 : 260
            readonly property real knight: root.compact ? 82 : 155
            width: side
            height: side
            x: root.compact ? parent.width - side / 2 - 40 + 18 : parent.width - side - 36 - 40
            y: root.compact ? -40 : (parent.height - side) / 2
            Item {
                anchors.fill: parent
                rotation: -12
                opacity: 0.2
                layer.enabled: true
                layer.effect: GE.OpacityMask {
                    maskSource: GE.RadialGradient {
                        width: decoration.side
                        height: decoration.side
                        horizontalRadius: decoration.side / 2
                        verticalRadius: decoration.side / 2
                        gradient: Gradient {
                            GradientStop { position: 0; color: "black" }
                            GradientStop { position: 0.45; color: Qt.rgba(0, 0, 0, 0.75) }
                            GradientStop { position: 1; color: "transparent" }
                        }
                    }
                }
                Repeater {
                    model: 25
                    Rectangle {
                        required property int index
                        readonly property int r: Math.floor(index / 5)
                        readonly property int c: index % 5
                        visible: (r + c) % 2 === 0
                        x: c * decoration.side / 5
                        y: r * decoration.side / 5
                        width: decoration.side / 5
                        height: width
                        color: "white"
                        antialiasing: true
                    }
                }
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
                layer.enabled: true
                layer.effect: GE.DropShadow {
                    color: Qt.rgba(0, 0, 0, 0.35)
                    radius: 14
                    samples: 29
                    verticalOffset: 7
                }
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
                TimeChip {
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
                text: Lang.translate("Botga qarshi")
                onClicked: root.botRequested()
            }
            DS.SecondaryButton {
                objectName: "playOneBoard"
                width: (parent.width - 8) / 2
                onDark: true
                text: Lang.translate("Bir taxtada")
                onClicked: root.home.playOnOneBoard()
            }
        }
    }
}
