import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// The evaluation bar beside the board: White's share as the light fill, the score at the leader's end.
Rectangle {
    id: root

    required property var bar
    readonly property real share: bar.whiteShare !== undefined ? bar.whiteShare : 0.5

    objectName: "reviewEvalBar"
    radius: 4
    color: "#2B2B2B"
    clip: true
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Lang.translate("Baholash")
    Accessible.description: bar.accessibleValue !== undefined ? bar.accessibleValue : ""

    Rectangle {
        width: parent.width
        height: parent.height * root.share
        y: root.bar.whiteAtBottom ? parent.height - height : 0
        color: "#F2F2F2"
        Behavior on height {
            enabled: !BoardThemes.reducedMotion
            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.bar.labelAtBottom ? parent.height - height - 4 : 4
        text: root.bar.text !== undefined ? root.bar.text : ""
        textFormat: Text.PlainText
        color: root.bar.labelOnLight ? "#2B2B2B" : "#F2F2F2"
        font: DS.Font.badge
        fontSizeMode: Text.HorizontalFit
        width: parent.width - 2
        horizontalAlignment: Text.AlignHCenter
    }
}
