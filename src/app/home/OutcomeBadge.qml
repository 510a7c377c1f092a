import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// How a saved game ended for the player: G, M or D, or the result text when the side is unknown.
Rectangle {
    id: root

    property string outcome: "unknown"
    property string text
    property real size: 36
    readonly property color tint: outcome === "win" ? DS.Palette.success : outcome === "loss" ? DS.Palette.danger
                                                                                            : DS.Palette.neutral

    width: size
    height: size
    radius: 0.27 * size
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.lighter(root.tint, 1.12) }
        GradientStop { position: 1; color: root.tint }
    }
    Text {
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: DS.Font.make(true, 900, root.outcome === "unknown" ? 0.29 * root.size : 0.4 * root.size)
        color: "white"
    }
}
