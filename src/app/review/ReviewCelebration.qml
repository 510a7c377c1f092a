import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Design as DS

// The banner above the board while a brilliant or great move is announced: its badge, the move and
// the class title in a capsule of the class colour. It drops in from the top edge and fades.
Item {
    id: root

    required property GameReviewController controller
    readonly property var move: controller.currentMove
    readonly property bool shown: controller.bannerVisible && move.celebrated === true
    readonly property color tint: move.classification !== undefined ? DS.ClassificationStyles.of(move.classification).color
                                                                    : DS.Palette.accent

    objectName: "reviewCelebration"
    height: banner.height + 14
    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { enabled: !BoardThemes.reducedMotion; NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    DS.Shadow {
        anchors.fill: banner
        verticalOffset: 4
        cornerRadius: banner.radius
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.6)
        blur: 12
    }
    Rectangle {
        id: banner
        objectName: "reviewBanner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.shown ? 14 : -height
        Behavior on y { enabled: !BoardThemes.reducedMotion; SpringAnimation { spring: 5; damping: 0.5; epsilon: 0.3 } }
        width: content.implicitWidth + 32
        height: content.implicitHeight + 16
        radius: height / 2
        color: root.tint
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            DS.ClassificationBadge {
                classification: root.move.classification || ""
                size: 22
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "reviewBannerText"
                text: (root.move.san || "") + " — " + (root.move.title || "") + "!"
                textFormat: Text.PlainText
                font: DS.Font.make(true, 800, 15)
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
