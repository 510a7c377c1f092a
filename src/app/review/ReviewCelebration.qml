import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// The banner over the board when a brilliant or great move is shown, with a short burst of stars.
Item {
    id: root

    required property GameReviewController controller
    readonly property var move: controller.currentMove

    objectName: "reviewCelebration"
    visible: controller.bannerVisible
    opacity: visible ? 1 : 0
    Behavior on opacity { enabled: !BoardThemes.reducedMotion; NumberAnimation { duration: 200 } }

    Rectangle {
        id: banner
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.08
        width: label.implicitWidth + 64
        height: 48
        radius: height / 2
        color: root.move.classification !== undefined ? ClassificationStyles.of(root.move.classification).color : DS.Palette.accent
        Row {
            anchors.centerIn: parent
            spacing: 10
            ClassificationBadge {
                classification: root.move.classification || ""
                size: 28
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                text: (root.move.san || "") + "  " + (root.move.title || "")
                textFormat: Text.PlainText
                font: DS.Font.headline
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    Repeater {
        model: BoardThemes.reducedMotion ? 0 : 10
        DS.Icon {
            id: spark
            required property int index
            name: "star.fill"
            color: DS.Palette.gold
            size: 14
            x: root.width / 2
            y: banner.y + banner.height / 2
            NumberAnimation on x {
                running: root.visible
                from: root.width / 2
                to: root.width / 2 + Math.cos(spark.index / 10 * 2 * Math.PI) * root.width * 0.3
                duration: 900
                easing.type: Easing.OutCubic
            }
            NumberAnimation on y {
                running: root.visible
                from: banner.y + banner.height / 2
                to: banner.y + banner.height / 2 + Math.sin(spark.index / 10 * 2 * Math.PI) * root.width * 0.2
                duration: 900
                easing.type: Easing.OutCubic
            }
        }
    }
}
