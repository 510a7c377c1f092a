import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// One side of the reviewed game: picture, name, rating and flag, and once the review is there that
// side's accuracy in a pill of the side's colour.
Item {
    id: root

    required property GameReviewController controller
    // 0 White, 1 Black.
    required property int side
    property real avatarSize: 40

    readonly property var player: controller.player(side)
    readonly property bool isWhite: side === 0

    objectName: "reviewPlayer-" + side
    implicitHeight: Math.max(avatarSize, pill.height)

    DS.Avatar {
        id: avatar
        anchors.verticalCenter: parent.verticalCenter
        player: root.player
        size: root.avatarSize
    }
    Row {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: pill.visible ? pill.left : parent.right
        anchors.rightMargin: pill.visible ? 12 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Text {
            objectName: "reviewPlayerName-" + root.side
            width: Math.min(implicitWidth, parent.width - (rating.visible ? rating.width + parent.spacing : 0)
                            - (flag.visible ? flag.width + parent.spacing : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: root.player.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            // A name shrinks a little before it is cut short.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
        }
        Text {
            id: rating
            objectName: "reviewPlayerRating-" + root.side
            visible: root.player.rating > 0
            anchors.verticalCenter: parent.verticalCenter
            text: "(" + root.player.rating + ")"
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
        Text {
            id: flag
            visible: text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.player.flag
            textFormat: Text.PlainText
            font: DS.Font.bodyEmphasis
        }
    }
    // The pill keeps the piece colours in both appearances.
    Rectangle {
        id: pill
        objectName: "reviewAccuracy-" + root.side
        visible: root.controller.reviewed
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: accuracy.implicitWidth + 24
        height: accuracy.implicitHeight + 12
        radius: 10
        color: root.isWhite ? "#F4F2EC" : "#2A2E37"
        border.width: 1
        border.color: DS.Palette.hairline
        Text {
            id: accuracy
            anchors.centerIn: parent
            text: root.isWhite ? root.controller.whiteAccuracyText : root.controller.blackAccuracyText
            font: DS.Font.make(true, 700, 18)
            color: root.isWhite ? "#1C1F26" : "white"
        }
        Accessible.name: Lang.translate("Aniqlik")
    }
}
