import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The page behind the bell: friend requests waiting for an answer, else a quiet empty state.
DS.MenuPage {
    id: root

    required property QtObject client

    objectName: "notificationsPage"
    title: Lang.translate("Bildirishnomalar")
    subtitle: Lang.translate("Do'st so'rovlari va o'yin takliflari")
    showsBack: compact

    NotificationsPageController {
        id: page
        client: root.client
    }
    IncomingRequestsController {
        id: incoming
        client: root.client
    }
    Component.onCompleted: page.refresh()

    // The requests come from the server: say when it cannot be reached.
    DS.ConnectionNote {
        objectName: "notificationsConnection"
        width: parent.width
        notice: page.connectionNotice
        onRetry: page.retry()
    }

    IncomingRequestsCard {
        visible: !incoming.isEmpty
        width: parent.width
        client: root.client
    }
    DS.Card {
        objectName: "notificationsEmpty"
        visible: incoming.isEmpty
        width: parent.width
        Column {
            width: parent.width
            topPadding: 12
            bottomPadding: 12
            spacing: 10
            DS.Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "bell.slash.fill"
                size: 28
                color: DS.Palette.textSecondary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Lang.translate("Yangi bildirishnoma yo'q")
                font: DS.Font.bodyEmphasis
                color: DS.Palette.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Lang.translate("Do'st so'rovlari va takliflar shu yerda ko'rinadi.")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
}
