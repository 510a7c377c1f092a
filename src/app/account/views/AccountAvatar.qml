import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// An account's picture in a rounded square: the decoded avatar, else the name's initials on indigo.
Item {
    id: root

    property string displayName
    property string avatar
    property real size: 48

    readonly property string pictureSource: DS.AvatarPictures.source(avatar)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        visible: picture.status !== Image.Ready
        radius: 0.3 * root.size
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: DS.Palette.indigo }
            GradientStop { position: 1; color: Qt.rgba(DS.Palette.indigo.r, DS.Palette.indigo.g, DS.Palette.indigo.b, 0.7) }
        }
        Text {
            objectName: "avatarInitials"
            anchors.centerIn: parent
            text: AccountViews.initials(root.displayName)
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
