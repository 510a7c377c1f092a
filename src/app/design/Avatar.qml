import QtQuick
import Tolvera.Board
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// A player's picture: the coach, a bot, a stored picture or the initials on the player's tint.
Item {
    id: root

    // PlayerSummary-like map: name, flag, tint, avatar (base64), initials.
    property var player: ({})
    property real size: 42

    readonly property bool isCoach: player.flag === "\uD83C\uDF93" || player.name === "Coach"
                                    || player.name === Lang.translate("Ustoz")
    readonly property bool isBot: !isCoach && player.flag === "\uD83E\uDD16"
    // Other players' pictures: checked before decoding, decoded off the main thread at the drawn size.
    readonly property string pictureSource: !isCoach && !isBot && player.avatar
                                            ? DS.AvatarPictures.source(player.avatar) : ""

    implicitWidth: size
    implicitHeight: size

    CoachAvatarView {
        visible: root.isCoach
        size: root.size
    }
    Rectangle {
        visible: root.isBot
        anchors.fill: parent
        radius: 0.3 * root.size
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: "#4F7BE0" }
            GradientStop { position: 1; color: "#3A5BB0" }
        }
        DS.Icon { anchors.centerIn: parent; name: "cpu"; color: "white"; size: 0.45 * root.size }
    }
    Rectangle {
        id: initials
        visible: !root.isCoach && !root.isBot && picture.status !== Image.Ready
        anchors.fill: parent
        radius: 0.3 * root.size
        readonly property color tint: root.player.tint || DS.Palette.accent
        gradient: Gradient {
            GradientStop { position: 0; color: initials.tint }
            GradientStop { position: 1; color: Qt.rgba(initials.tint.r, initials.tint.g, initials.tint.b, 0.7) }
        }
        Text {
            anchors.centerIn: parent
            text: root.player.initials || ""
            textFormat: Text.PlainText
            color: "white"
            font: DS.Font.make(true, 700, 0.4 * root.size)
        }
    }
    DS.RoundedPicture {
        id: picture
        objectName: "avatarPicture"
        anchors.fill: parent
        source: root.pictureSource
        radius: 0.3 * root.size
        sourceSize: Qt.size(root.size, root.size)
    }
}
