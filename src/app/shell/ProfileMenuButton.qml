import QtQuick
import QtQml.Models
import Tolvera.App
import QtQuick.Controls.Basic
import Tolvera.Common
import Tolvera.Design as DS

// The round menu button: a pull-down of the six profile pages, with a red dot while the feedback
// chat has unread messages. It only reports the chosen item.
DS.IconButton {
    id: root

    required property OnlineState online
    signal pick(string item)

    objectName: "profileMenuButton"
    size: 44
    glass: true
    iconName: "line.3.horizontal"
    Accessible.name: Lang.translate("Menyu")
    // Opened by a key, the menu takes the keyboard at its first page, with its ring.
    property bool openedByKey: false
    onClicked: {
        openedByKey = visualFocus
        menu.open()
    }

    Rectangle {
        objectName: "unreadDot"
        visible: root.online.feedbackUnread >= 1
        x: root.width / 2 + 6
        y: root.height / 2 - 5 - 9
        width: 9
        height: 9
        radius: 4.5
        color: DS.Palette.danger
    }

    Menu {
        id: menu
        // Its name for a screen reader; a menu of its own shows no title.
        title: Lang.translate("Menyu")
        y: root.height + 6
        padding: 6
        onOpened: if (root.openedByKey) currentIndex = 0
        background: Rectangle {
            implicitWidth: 240
            radius: DS.Radius.medium
            color: DS.Palette.surface
            border.width: 1
            border.color: DS.Palette.hairline
        }
        // Items join through the instantiator: a Repeater inside a menu built by an asynchronous
        // loader can stack a new item against one the menu has not taken yet. Built that way they
        // may also arrive out of order, so each goes in before the first entry listed after it.
        Instantiator {
            model: SectionInfo.menuItems()
            onObjectAdded: (index, object) => {
                let at = 0
                while (at < menu.count && menu.itemAt(at).index < index)
                    ++at
                menu.insertItem(at, object)
            }
            onObjectRemoved: (index, object) => menu.removeItem(object)
            delegate: MenuItem {
                id: entry
                required property int index
                required property var modelData
                objectName: "menu-" + modelData.item
                text: Lang.translate(modelData.title)
                      + (modelData.item === "feedback" && root.online.feedbackUnread >= 1 ? " (" + root.online.feedbackUnread + ")" : "")
                contentItem: Row {
                    spacing: 10
                    DS.Icon { name: entry.modelData.icon; size: 16; color: DS.Palette.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: entry.text; font: DS.Font.body; color: DS.Palette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                }
                background: Rectangle {
                    radius: 8
                    color: entry.highlighted ? DS.Palette.surfaceSecondary : "transparent"
                    // A tint alone hardly shows: the keyboard's ring, inside the menu's edge.
                    DS.FocusRing {
                        visible: entry.visualFocus || (entry.highlighted && entry.activeFocus)
                        anchors.margins: 1
                    }
                }
                onTriggered: root.pick(modelData.item)
            }
        }
    }
}
