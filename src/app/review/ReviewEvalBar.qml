import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The evaluation bar beside the board: White's share as the light fill, the score inside the bar at
// the leader's end. Its piece colours stay in both appearances; the rim keeps it apart from a light
// page. The corners are drawn, not clipped: a clip would be square under the software renderer.
Item {
    id: root

    required property var bar
    readonly property real share: bar.whiteShare !== undefined ? bar.whiteShare : 0.5
    readonly property real cornerRadius: 6
    readonly property color darkFill: "#2A2E37"
    readonly property color lightFill: "#F4F2EC"

    objectName: "reviewEvalBar"
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Lang.translate("Baholash")
    Accessible.description: bar.accessibleValue !== undefined ? bar.accessibleValue : ""

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.darkFill
    }
    // White's fill: rounded at the bar's end, square where it meets Black's part.
    Item {
        id: fill
        objectName: "reviewEvalFill"
        width: parent.width
        height: parent.height * root.share
        y: root.bar.whiteAtBottom ? parent.height - height : 0
        visible: height > 0
        Behavior on height {
            enabled: !BoardThemes.reducedMotion
            NumberAnimation { duration: 500; easing.type: Easing.OutCubic }
        }
        Rectangle {
            anchors.fill: parent
            radius: Math.min(root.cornerRadius, parent.height / 2)
            color: root.lightFill
        }
        Rectangle {
            width: parent.width
            height: Math.max(0, parent.height - root.cornerRadius)
            y: root.bar.whiteAtBottom ? 0 : root.cornerRadius
            color: root.lightFill
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(DS.Palette.textSecondary.r, DS.Palette.textSecondary.g, DS.Palette.textSecondary.b, 0.35)
    }
    Text {
        objectName: "reviewEvalLabel"
        x: 1
        width: parent.width - 2
        y: root.bar.labelAtBottom ? parent.height - height - 6 : 6
        horizontalAlignment: Text.AlignHCenter
        text: root.bar.text !== undefined ? root.bar.text : ""
        textFormat: Text.PlainText
        color: root.bar.labelOnLight ? root.darkFill : root.lightFill
        font: DS.Font.make(true, 700, 10)
        // A narrow bar (the compact layout's) shrinks the label rather than let it out.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
    }
}
