import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// One player in every friends list: picture or initial with the presence dot, name, flag and
// "@name", and the caller's actions at the end.
Item {
    id: root

    // A friend row map: username, displayName, atName, initial, flag, online, tier (-1: none),
    // avatarSource.
    required property var user
    property bool showsPresence: false
    default property alias actions: actionRow.data
    property alias actionSpacing: actionRow.spacing

    implicitHeight: Math.max(44, names.implicitHeight)
    implicitWidth: 300
    // One element for assistive tools; the action buttons stay reachable inside it.
    Accessible.role: Accessible.ListItem
    Accessible.name: (user.displayName || "") + ", " + (user.atName || "")

    Item {
        id: avatar
        width: 40
        height: 40
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            id: disc
            anchors.fill: parent
            radius: 20
            color: DS.Palette.indigo
            Text {
                anchors.centerIn: parent
                visible: picture.status !== Image.Ready
                text: root.user.initial || ""
                textFormat: Text.PlainText
                font: DS.Font.make(true, 700, 17)
                color: "white"
            }
            DS.RoundedPicture {
                id: picture
                objectName: "avatarPicture"
                anchors.fill: parent
                source: root.user.avatarSource || ""
                radius: width / 2
            }
        }
        Rectangle {
            objectName: "presenceDot"
            visible: root.showsPresence
            width: 11
            height: 11
            radius: 5.5
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            color: root.user.online ? DS.Palette.success : DS.Palette.neutral
            border.width: 2
            border.color: DS.Palette.surface
        }
    }
    Column {
        id: names
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: actionRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Row {
            width: parent.width
            spacing: 5
            Text {
                id: name
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 5 : 0)
                                                - (flag.visible ? flag.implicitWidth + 5 : 0))
                text: root.user.displayName || ""
                textFormat: Text.PlainText
                font: DS.Font.bodyEmphasis
                color: DS.Palette.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            DS.LeagueBadge {
                id: badge
                objectName: "friendTierBadge"
                readonly property int userTier: root.user.tier === undefined ? -1 : root.user.tier
                visible: userTier >= 0
                anchors.verticalCenter: name.verticalCenter
                tier: Math.max(0, userTier)
                size: 16
            }
            Text {
                id: flag
                anchors.verticalCenter: name.verticalCenter
                visible: text.length > 0
                text: root.user.flag || ""
                textFormat: Text.PlainText
                font: DS.Font.body
            }
        }
        Text {
            width: parent.width
            text: root.user.atName || ""
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.textSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }
}
