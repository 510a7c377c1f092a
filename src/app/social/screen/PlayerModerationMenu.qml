import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The pop-up for one player: friendship state or action, report reasons, block. It hangs from a
// player row's round "more" symbol unless the host gives another label (ModerationMenuIcon over a
// game). The block confirmation and the friendship alert sit over the whole window, whatever
// holds the menu.
DS.PressScaleButton {
    id: root

    required property QtObject client
    property string gameID
    property string username
    property string name
    property Component label: rowLabel
    readonly property alias controller: moderation
    readonly property alias menu: menu

    implicitWidth: labelItem.implicitWidth
    implicitHeight: labelItem.implicitHeight
    Accessible.name: { Lang.revision; return moderation.accessibleName }
    onClicked: menu.open()

    contentItem: Loader {
        id: labelItem
        sourceComponent: root.label
    }
    Component {
        id: rowLabel
        RowIcon { iconName: "ellipsis"; tint: DS.Palette.textSecondary }
    }

    PlayerModerationController {
        id: moderation
        client: root.client
        gameID: root.gameID
        username: root.username
        name: root.name
    }

    component Entry: MenuItem {
        id: entry
        property string iconName
        property color ink: DS.Palette.textPrimary
        contentItem: Row {
            spacing: 10
            DS.Icon { name: entry.iconName; size: 16; color: entry.ink; anchors.verticalCenter: parent.verticalCenter }
            Text { text: entry.text; textFormat: Text.PlainText; font: DS.Font.body; color: entry.ink; anchors.verticalCenter: parent.verticalCenter }
        }
        arrow: DS.Icon {
            visible: entry.subMenu !== null
            x: entry.width - width - 10
            y: (entry.height - height) / 2
            name: "chevron.right"
            size: 12
            color: DS.Palette.textSecondary
        }
        background: Rectangle { radius: 8; color: entry.highlighted ? DS.Palette.surfaceSecondary : "transparent" }
    }
    component Panel: Rectangle {
        implicitWidth: 260
        radius: DS.Radius.medium
        color: DS.Palette.surface
        border.width: 1
        border.color: DS.Palette.hairline
    }

    Menu {
        id: menu
        objectName: "moderationMenu"
        x: root.width - width
        y: root.height
        margins: 8
        padding: 6
        background: Panel {}
        // The report submenu's own row.
        delegate: Entry { iconName: "flag" }

        Entry {
            objectName: "friendshipEntry"
            // Friendship: 0 friend, 1 request sent, 2 can accept, 3 can send.
            readonly property int friendship: moderation.friendship
            text: { Lang.revision; return moderation.friendshipTitle }
            iconName: friendship === 0 ? "checkmark.circle"
                    : friendship === 1 ? "clock" : "person.badge.plus"
            enabled: friendship === 2 || friendship === 3
            ink: enabled ? DS.Palette.textPrimary : DS.Palette.textSecondary
            onTriggered: friendship === 2 ? moderation.acceptFriendRequest()
                                                                       : moderation.sendFriendRequest()
        }
        MenuSeparator {
            contentItem: Rectangle { implicitHeight: 1; color: DS.Palette.hairline }
        }
        Menu {
            id: reportMenu
            title: Lang.translate("Shikoyat qilish")
            margins: 8
            padding: 6
            background: Panel {}
            Repeater {
                model: { Lang.revision; return moderation.reportReasons }
                delegate: Entry {
                    required property var modelData
                    objectName: "report-" + modelData.reason
                    text: modelData.title
                    iconName: "flag"
                    onTriggered: moderation.report(modelData.reason)
                }
            }
        }
        Entry {
            objectName: "blockEntry"
            text: Lang.translate("Bloklash")
            iconName: "hand.raised"
            ink: DS.Palette.danger
            onTriggered: moderation.askBlock()
        }
    }

    DS.AlertBox {
        objectName: "blockConfirm"
        parent: root.Window.window ? root.Window.window.contentItem : root
        z: 100
        anchors.fill: parent
        open: moderation.confirmingBlock
        title: { Lang.revision; return moderation.blockTitle }
        message: Lang.translate("U siz bilan boshqa o'yinga tushmaydi, sizga do'stlik yoki o'yin taklifini yubora olmaydi.")
        buttons: [
            { text: Lang.translate("Bloklash"), role: "destructive", action: () => moderation.block() },
            { text: Lang.translate("Bekor qilish"), role: "cancel", action: () => moderation.cancelBlock() }
        ]
        onDismissed: moderation.cancelBlock()
    }
    DS.AlertBox {
        objectName: "friendshipAlert"
        parent: root.Window.window ? root.Window.window.contentItem : root
        z: 100
        anchors.fill: parent
        open: moderation.friendAlertShown
        title: Lang.translate("Do'stlik")
        message: moderation.friendAlertMessage
        buttons: [ { text: "OK", role: "cancel", action: () => moderation.dismissFriendAlert() } ]
        onDismissed: moderation.dismissFriendAlert()
    }
}
