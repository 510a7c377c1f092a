import QtQuick
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// One time-control preset with its category's symbol; filled with the accent while selected.
DS.PressScaleButton {
    id: root

    property string label
    property bool selected: false
    // On the dark quick play card the unselected chip is a faint white.
    property bool onDark: false
    readonly property var parts: label.split("+")
    readonly property int seconds: Number(parts[0]) * 60 + Number(parts[1] || 0) * 40
    readonly property string symbol: seconds < 180 ? "bolt.fill" : seconds < 480 ? "flame.fill"
                                     : seconds < 1500 ? "clock.fill" : "hourglass"
    readonly property color categoryTint: seconds < 180 ? DS.Palette.gold : seconds < 480 ? DS.Palette.orange
                                          : seconds < 1500 ? DS.Palette.accent : DS.LeagueStyle.violet
    readonly property color ink: selected ? DS.Palette.forest : (onDark ? "white" : DS.Palette.textPrimary)

    objectName: "chip-" + label
    implicitWidth: row.implicitWidth + 24
    implicitHeight: onDark ? 40 : 36
    Accessible.name: label
    choiceTaken: selected

    background: Rectangle {
        radius: DS.Radius.small
        color: root.selected ? DS.Palette.accent : (root.onDark ? Qt.rgba(1, 1, 1, 0.09) : DS.Palette.surfaceSecondary)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            DS.Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.symbol
                size: 11
                color: root.selected ? DS.Palette.forest : root.categoryTint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                font: DS.Font.bodyEmphasis
                color: root.ink
            }
        }
    }
}
