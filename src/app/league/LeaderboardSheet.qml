import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The whole leaderboard (up to 50), with its own scope switch bound to the page's.
DS.ModalCard {
    id: root

    required property LeagueScreenModel model
    signal dismissed()
    dismissable: true
    onDismissRequested: dismissed()

    objectName: "leaderboardSheet"
    cardWidth: 560

    Column {
        id: column
        width: Math.min(root.cardWidth, root.width - 32) - 44
        spacing: 14
        Item {
            width: parent.width
            height: 36
            Text {
                anchors.left: parent.left
                anchors.right: close.left
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.translate("Reyting jadvali")
                font: DS.Font.title
                color: DS.Palette.textPrimary
                elide: Text.ElideRight
            }
            DS.IconButton {
                id: close
                objectName: "leaderboardClose"
                anchors.right: parent.right
                size: 36
                iconName: "xmark"
                onClicked: root.dismissed()
            }
        }
        LeaderboardScopePicker { width: parent.width; page: root.model.page }
        Flickable {
            width: parent.width
            height: Math.min(list.implicitHeight + 12, root.height - 2 * 22 - 36 - 36 - 2 * 14 - 48)
            contentHeight: list.implicitHeight + 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: DS.ScrollBar {}
            LeaderboardList {
                id: list
                width: parent.width
                model: root.model
                limit: 50
            }
        }
    }
}
